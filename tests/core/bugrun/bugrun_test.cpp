/*
 * Runs the command-line program at BUGRUN_PATH as a separate process and checks its exit status,
 * output streams and CSV. Before each test SetUp writes a network and an environment file into the
 * scratch directory, and run() starts the program with the given arguments and captures both
 * streams there. The first test steps the same trial in process and expects identical results,
 * which ties the program to the simulation core; the others cover death, bad input, link errors
 * and options.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/scenes.h"
#include "simulator/core/trial.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace bug {
namespace {

namespace fs = std::filesystem;

using Result = test::ProgramResult;
using test::contents;

struct BugrunFixture : ::testing::Test, test::ScratchDir {
  std::string network, environment;

  void SetUp() override {
    network = (dir / "walker.nrn").string();
    environment = (dir / "arena.env").string();
    Trial sim;
    scenes::buildFeatureNetwork(sim);
    scenes::buildArena(sim);
    // Saved along with the arena, so the environment file also carries a graph that names a
    // neuron.
    sim.settings.graphSpecs[0].kind = kGraphVariable;
    std::snprintf(sim.settings.graphSpecs[0].neuronName, kNameSize, "PL1");
    ASSERT_EQ(writeNeuronFile(network, sim.network), "");
    ASSERT_EQ(writeEnvironmentFile(environment, sim.world, sim.settings.graphSpecs), "");
  }

  Result run(const std::string& arguments) {
    return test::runCommand(std::string(BUGRUN_PATH) + " " + arguments, dir / "stdout",
                            dir / "stderr");
  }
  // The two positional arguments, in the order the program expects: network, then environment.
  std::string files() const { return network + " " + environment; }
};

TEST_F(BugrunFixture, RunsTheSameTrajectoryAsTheCoreAndWritesTheCsv) {
  std::string csv = (dir / "run.csv").string();
  Result r = run(files() + " --ticks 400 --seed 11 --every 100 --csv " + csv);
  ASSERT_EQ(r.status, 0) << r.err;

  // The same run in process.
  Trial sim;
  ASSERT_EQ(readNeuronFile(network, sim.network).status, ReadStatus::ok);
  ASSERT_EQ(readEnvironmentFile(environment, sim.world, sim.settings.graphSpecs).status,
            ReadStatus::ok);
  // Seeded before startTrial with the same number as the command line, so that both runs draw the
  // same random sequence.
  seedRandom(sim.random, 11);
  LinkError error;
  ASSERT_TRUE(startTrial(sim, error));
  for (int t = 0; t < 400; ++t) ASSERT_EQ(stepTrial(sim), 0);
  char expected[160];
  // Nine significant digits are enough to tell any two floats apart, so matching text means the
  // same position and heading to the last bit.
  std::snprintf(expected, sizeof expected, "ticks=400 x=%.9g y=%.9g heading=%.9g energy=%.9g\n",
                sim.world.bug.x, sim.world.bug.y, sim.world.bug.heading, sim.world.energy);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");

  std::istringstream lines(contents(csv));
  std::string header, line;
  std::getline(lines, header);
  // rfind with start 0 can match only at the beginning, which makes it a prefix test.
  EXPECT_EQ(header.rfind("tick,x,y,heading,energy,footL1,footL2,footL3,footR1,footR2,footR3,"
                         "mouthX,mouthY,V_PL1,F_PL1,I_PL1,V_SL1,",
                         0),
            0u);
  int rows = 0;
  std::string first, last;
  while (std::getline(lines, line)) {
    if (rows == 0) first = line;
    last = line;
    ++rows;
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 12 + 3 * 37) << line;
  }
  EXPECT_EQ(rows, 5);  // ticks 0, 100, 200, 300, 400
  // The row for tick 0 shows the starting pose and energy, before any step.
  EXPECT_EQ(first.rfind("0,480,420,0.5,999,1,1,1,1,1,1,", 0), 0u) << first;
  std::vector<std::string> fields;
  std::stringstream row(last);
  for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
  ASSERT_EQ(fields.size(), 13u + 3 * 37);
  EXPECT_EQ(fields[0], "400");
  EXPECT_EQ(std::stof(fields[1]), sim.world.bug.x);
  EXPECT_EQ(std::stoi(fields[11]), sim.world.bug.mouthX);
  EXPECT_EQ(std::stoi(fields[12]), sim.world.bug.mouthY);
  // Field 13 is the first after the fixed columns, V of neuron 0. Exact equality requires the CSV
  // to print enough digits to restore the double.
  EXPECT_EQ(std::stod(fields[13]), sim.network.states.V[0]);
}

TEST_F(BugrunFixture, AWholeLifeWithoutFoodEndsInDeath) {
  fs::path env = dir / "empty.env";
  // A fresh Trial with nothing added supplies the environment.
  Trial sim;
  ASSERT_EQ(writeEnvironmentFile(env.string(), sim.world, sim.settings.graphSpecs), "");
  Result r = run(network + " " + env.string() + " --seconds 100 --seed 3");
  ASSERT_EQ(r.status, 0) << r.err;
  // Death ends the run early, so the tick count in the summary equals the tick of death.
  EXPECT_NE(r.out.find("ticks=15984 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" died=15984\n"), std::string::npos) << r.out;

  // With "--csv -" the rows take standard output and the summary moves to standard error. Both
  // lifetimes fit a loss of 1/16 energy per tick: 0.5 x 16 = 8 here, and 999 x 16 = 15984 above.
  r = run(network + " " + env.string() + " --ticks 10 --energy 0.5 --csv - --seed 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("ticks=8 "), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\n8,"), std::string::npos);  // the fatal tick's row
}

TEST_F(BugrunFixture, BadInputGetsOneLineAndANonZeroStatus) {
  // Each case names a fragment that the message must contain, usually the offending argument. An
  // empty fragment matches any text, so those cases check only the status, the single line and the
  // empty standard output.
  const struct {
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"--ticks 10", 1, ""},
      {files() + " --ticks abc", 1, "abc"},
      {files() + " --ticks -5", 1, ""},
      {files(), 1, "--ticks"},
      {files() + " --ticks 10 --iext NOBODY=1", 1, "NOBODY"},
      {files() + " --ticks 10 --iext PL1=x", 1, "not a number"},
      {files() + " --ticks 10 --iext PL1=100", 1, "100"},
      {files() + " --ticks 10 --display-interval 3", 1, "display-interval"},
      {files() + " --ticks 10 --every 0", 1, "every"},
      {(dir / "missing.nrn").string() + " " + environment + " --ticks 10", 1, "missing.nrn"},
      {environment + " " + environment + " --ticks 10", 1, "arena.env"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    Result r = run(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Errors must not reach standard output, where CSV rows may be expected.
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(BugrunFixture, AnUnresolvedNameGivesTheLinkMessageAndStatusTwo) {
  Trial sim;
  scenes::addNeuron(sim.network, "A");
  // The file itself can be written and read; the missing sender is noticed only when names are
  // linked at the start. Status 2 sets this apart from the status 1 of bad input.
  scenes::addConnection(sim.network, 0, "GHOST", 1e-9f);
  ASSERT_EQ(writeNeuronFile(network, sim.network), "");
  Result r = run(files() + " --ticks 10");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Sending neuron GHOST for neuron A not found\n");
}

TEST_F(BugrunFixture, IextReachesTheNamedNeuronAndHelpWorks) {
  std::string csv = (dir / "iext.csv").string();
  Result r = run(files() + " --ticks 1 --seed 1 --iext PL1=50 --csv " + csv);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string text = contents(csv);
  // Searching from the end finds the row for tick 1; the + 1 skips the newline that anchors the
  // match to a line start.
  std::string row = text.substr(text.rfind("\n1,") + 1);
  // Column 16 is I_PL1: at least the injected 50 nA on top of a few nA.
  std::stringstream fields(row);
  std::string field;
  // Each pass overwrites field, so after 16 passes it holds the 16th column.
  for (int i = 0; i < 16; ++i) std::getline(fields, field, ',');
  // The option takes nanoamperes but the CSV holds amperes, so 50 appears as about 50e-9; the
  // lower bound leaves room for the neuron's other currents.
  EXPECT_GT(std::stod(field), 40e-9);
  r = run("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--display-interval"), std::string::npos);
}

}  // namespace
}  // namespace bug
