// bugrun with the experiment options: a protocol against the same changes as
// options, the metrics against the CSV of the same run, the figures, and the
// one-line refusals that name the option.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using Result = bug::test::ProgramResult;
using bug::test::contents;

// Every test works on its own copies of the example network and environment, so nothing it writes
// can touch the built examples. The string files holds both paths as the leading arguments of a
// run without a protocol.
struct BugrunExperiment : ::testing::Test, bug::test::ScratchDir {
  std::string files;

  void SetUp() override {
    for (const char* name : {"walker.nrn", "walker.env"}) {
      fs::copy_file(fs::path(EXAMPLES_BUILD_DIR) / name, dir / name);
    }
    files = (dir / "walker.nrn").string() + " " + (dir / "walker.env").string();
  }

  // The arguments form one command line, so a connection such as CMD>BSL2 has to come in single
  // quotes, or a shell would read the > as a redirection.
  Result run(const std::string& arguments) {
    return bug::test::runCommand(std::string(BUGRUN_PATH) + " " + arguments, dir / "stdout",
                                 dir / "stderr");
  }
  void write(const std::string& name, const std::string& text) {
    bug::test::writeText(dir / name, text);
  }
};

// The number after "key": in the text from position from on.
double numberAfter(const std::string& json, const std::string& key, size_t from = 0) {
  // Finds the first match at or after from, which matters for keys that occur once per leg or
  // window. The 4 skips two quotes, the colon and the space: for "distance" the number starts 8 +
  // 4 = 12 characters on.
  const size_t at = json.find("\"" + key + "\": ", from);
  EXPECT_NE(at, std::string::npos) << key;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

// Each change inside an event takes the event's times as its window: at 4 until 6 becomes @4-6,
// and the last event, which has no until, becomes @9. A measure inside an event gets that window
// too. Output, CSV and metrics must then match byte for byte.
TEST_F(BugrunExperiment, AProtocolRunsAsTheSameChangesGivenAsOptions) {
  write("trial.toml",
        "network = \"walker.nrn\"\nenvironment = \"walker.env\"\nseconds = 12\nseed = 5\n"
        "iext = \"CMD=3.5\"\nset = [\"PL1.base=700\", \"CMD.Gmem=1.1\"]\n"
        "weight = \"CMD>BSL2=1.3\"\nstart = \"400,300,250\"\nmetrics_from = 2\n"
        "measure = \"early@0-4\"\n"
        "[[event]]\nat = 4\nuntil = 6\nlift = \"R3\"\nmeasure = \"lifted\"\n"
        "[[event]]\nat = 7\nuntil = 8.5\nclamp = \"PL2=-40\"\niext = \"PR1=2\"\n"
        "[[event]]\nat = 9\ncut = \"PL2>PL1\"\nlesion = \"FTR2\"\n");
  const std::string outputs =
      " --csv " + (dir / "a.csv").string() + " --metrics " + (dir / "a.json").string();
  const Result fromProtocol = run("--protocol " + (dir / "trial.toml").string() + outputs);
  ASSERT_EQ(fromProtocol.status, 0) << fromProtocol.err;
  const Result fromOptions =
      run(files +
          " --seconds 12 --seed 5 --iext CMD=3.5 --set PL1.base=700 --set CMD.Gmem=1.1"
          " --weight 'CMD>BSL2=1.3' --start 400,300,250 --metrics-from 2 --measure early@0-4"
          " --lift R3@4-6 --measure lifted@4-6 --clamp PL2=-40@7-8.5 --iext PR1=2@7-8.5"
          " --cut 'PL2>PL1@9' --lesion FTR2@9"
          " --csv " +
          (dir / "b.csv").string() + " --metrics " + (dir / "b.json").string());
  ASSERT_EQ(fromOptions.status, 0) << fromOptions.err;
  EXPECT_EQ(fromProtocol.out, fromOptions.out);
  EXPECT_EQ(contents(dir / "a.csv"), contents(dir / "b.csv"));
  EXPECT_EQ(contents(dir / "a.json"), contents(dir / "b.json"));
  // Guards the comparison above, which would also hold if both runs had left the window out.
  EXPECT_NE(contents(dir / "a.json").find("\"lifted\""), std::string::npos);

  // The command line overrides the protocol's settings and adds its changes.
  const Result other = run("--protocol " + (dir / "trial.toml").string() + " --seed 6 --seconds 3");
  ASSERT_EQ(other.status, 1);
  EXPECT_EQ(other.err, "bugrun: --protocol: " + (dir / "trial.toml").string() +
                           ":14: lift: the window @4-6 ends after the run, which lasts 3 s\n");
}

// Each output option is pointed at the protocol being read. The final comparison shows that the
// refusal comes before the file is opened for writing, which would have emptied it.
TEST_F(BugrunExperiment, NoOutputOverwritesTheProtocol) {
  const std::string protocol =
      "network = \"walker.nrn\"\nenvironment = \"walker.env\"\nseconds = 1\n";
  write("trial.toml", protocol);
  const std::string path = (dir / "trial.toml").string();
  for (const char* option : {"--csv", "--record", "--screenshot", "--metrics"}) {
    const Result r = run("--protocol " + path + " " + option + " " + path);
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.err, "bugrun: " + std::string(option) + " " + path + " would overwrite the input " +
                         path + "\n");
  }
  EXPECT_EQ(contents(dir / "trial.toml"), protocol);
}

TEST_F(BugrunExperiment, TheExampleProtocolRunsBesideItsFiles) {
  const Result r =
      run("--protocol " + (fs::path(EXAMPLES_BUILD_DIR) / "walker_protocol.toml").string() +
          " --metrics -");
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t steady = r.out.find("\"steady\": {");
  const size_t lifted = r.out.find("\"lifted\": {");
  ASSERT_NE(steady, std::string::npos);
  ASSERT_NE(lifted, std::string::npos);
  // The 16 characters are exactly the key, the colon, the space and the quoted word tripod.
  // Searching from steady keeps another window's gait from being read.
  EXPECT_EQ(r.out.substr(r.out.find("\"gait\": ", steady), 16), "\"gait\": \"tripod\"");
  // The lifted foot is never down in this window, while L2 goes on bearing its share. Both
  // searches start at lifted, as the legs are listed under other windows too.
  EXPECT_EQ(numberAfter(r.out, "duty_factor", r.out.find("\"L1\"", lifted)), 0.0);
  EXPECT_GT(numberAfter(r.out, "duty_factor", r.out.find("\"L2\"", lifted)), 0.3);
}

TEST_F(BugrunExperiment, TheMetricsAgreeWithTheCsvOfTheSameRun) {
  const Result r = run(files + " --seconds 6 --seed 2 --iext CMD=4 --metrics-from 1 --csv " +
                       (dir / "run.csv").string() + " --metrics -");
  ASSERT_EQ(r.status, 0) << r.err;
  // With --metrics - the JSON takes standard output, so the summary line moves. Six seconds give
  // 1200 ticks, or 200 ticks a second.
  EXPECT_EQ(r.err.rfind("ticks=1200 ", 0), 0u) << "the summary goes to standard error";
  std::istringstream csv(contents(dir / "run.csv"));
  std::string line;
  std::getline(csv, line);
  ASSERT_EQ(line.rfind("tick,x,y,heading,energy,footL1,footL2,footL3,footR1,footR2,footR3,", 0),
            0u);
  std::vector<std::vector<double>> rows;
  while (std::getline(csv, line)) {
    std::vector<double> row;
    std::stringstream fields(line);
    // Parsing as float and then widening gives the very values the simulation held. Reading the
    // decimals straight into a double would differ by more than the 1e-9 allowed below.
    std::string field;
    // Reals are written as the float32 values they are.
    while (std::getline(fields, field, ',')) row.push_back(std::stof(field));
    // --metrics-from 1 is tick 200. Ticks 200 to 1200 make 1001 rows, which are 1000 steps and the
    // row they start from.
    if (row[0] >= 200) rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 1001u);
  double path = 0.0;
  for (size_t k = 1; k < rows.size(); ++k) {
    path += std::hypot(rows[k][1] - rows[k - 1][1], rows[k][2] - rows[k - 1][2]);
  }
  EXPECT_NEAR(numberAfter(r.out, "path_length"), path, 1e-9);
  EXPECT_NEAR(numberAfter(r.out, "distance"),
              std::hypot(rows.back()[1] - rows[0][1], rows.back()[2] - rows[0][2]), 1e-9);
  const char* legs[] = {"L1", "L2", "L3", "R1", "R2", "R3"};
  for (int leg = 0; leg < 6; ++leg) {
    int lifts = 0, down = 0;
    // Foot columns start at 5, after tick, x, y, heading and energy. The first row serves only as
    // the predecessor of the second, so a lift-off is a change from down to up between neighbours,
    // and the duty factor divides by 1000 and not by 1001.
    for (size_t k = 1; k < rows.size(); ++k) {
      if (rows[k - 1][5 + leg] != 0 && rows[k][5 + leg] == 0) ++lifts;
      if (rows[k][5 + leg] != 0) ++down;
    }
    // Starting at the leg's own object is needed because every leg has the same keys; from the
    // beginning each search would return the values of the first leg.
    const size_t at = r.out.find(std::string("\"") + legs[leg] + "\": {");
    EXPECT_EQ(numberAfter(r.out, "lift_offs", at), lifts) << legs[leg];
    EXPECT_DOUBLE_EQ(numberAfter(r.out, "duty_factor", at), down / 1000.0) << legs[leg];
  }
}

TEST_F(BugrunExperiment, FiguresGoIntoTheirFolder) {
  // The test does not create this folder, so the program has to. The traces figure is expected
  // because --trace is given; the size limit only rules out empty or stub files, not wrong
  // drawings.
  const fs::path folder = dir / "figures";
  const Result r = run(files + " --seconds 3 --seed 2 --iext CMD=4 --lift L2@1-2 --figures " +
                       folder.string() + " --trace CMD --trace PL2");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"trajectory", "gait", "traces"}) {
    for (const char* type : {".png", ".svg"}) {
      EXPECT_GT(fs::file_size(folder / (std::string(name) + type)), 1000u) << name << type;
    }
  }
}

TEST_F(BugrunExperiment, BadInputIsRefusedInOneLineThatNamesTheOption) {
  write("bad.toml", "seconds = 2\n[[event]]\nat = 1\nlesoin = \"CMD\"\n");
  write("kept.json", "kept");
  const std::string bad = (dir / "bad.toml").string();
  // The windows are chosen against a run of 2 s. Numbers have to be plain decimal from end to end:
  // strtod alone would accept 0x1 as hexadecimal and read 1e as 1.
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--set NOPE.Vt=1", "--set: no neuron named \"NOPE\""},
      {"--set CMD.Vx=1", "--set: unknown field \"Vx\""},
      {"--weight 'CMD>FTL1=1'", "--weight: no connection from \"CMD\" to \"FTL1\""},
      {"--cut 'NOPE>PL1'", "--cut: no neuron named \"NOPE\""},
      {"--lift L9", "--lift: no leg named \"L9\""},
      {"--clamp PL1=x", "--clamp: \"x\" is not a number in decimal notation"},
      {"--lesion CMD@1-3", "--lesion: the window @1-3 ends after the run, which lasts 2 s"},
      {"--iext CMD=1 --iext CMD=2", "--iext: only one constant current"},
      {"--iext CMD=1@0x1-2", "--iext: \"0x1\" is not a number in decimal notation"},
      {"--metrics-from 3", "--metrics-from: 3 s lies after the end of the run, 2 s"},
      {"--metrics-from 1e", "--metrics-from: \"1e\" is not a number in decimal notation"},
      {"--measure w@1-5", "--measure: the window @1-5 ends after the run, which lasts 2 s"},
      {"--measure w", "--measure: \"w\" is not NAME@T0-T1"},
      {"--measure w@0-1 --measure w@1-2", "--measure: the window \"w\" is named twice"},
      {"--start 1,2", "--start: \"1,2\" is not X,Y,HEADING"},
      {"--start 1,2,north", "--start: \"north\" is not a number in decimal notation"},
      {"--trace CMD", "--trace: the traces are a figure; give --figures DIR as well"},
      {"--figures " + (dir / "kept.json").string(),
       "--figures: " + (dir / "kept.json").string() + " is no folder and cannot be made one"},
      {"--protocol " + bad, "--protocol: " + bad + ":4: unknown event key \"lesoin\""},
  };
  for (const auto& c : cases) {
    const Result r =
        run(files + " --seconds 2 " + c.arguments + " --metrics " + (dir / "kept.json").string());
    // A refused case does not end the loop, so one run reports all the cases that differ. The
    // message is compared by its beginning only.
    EXPECT_EQ(r.status, 1) << c.arguments;
    EXPECT_EQ(r.err.rfind("bugrun: " + c.message, 0), 0u) << c.arguments << ": " << r.err;
    // The first line break must be the last character, which means one line and no more.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // Every case also names this file as its metrics output, so unchanged content shows that the
    // refusal came before any output was written.
    EXPECT_EQ(contents(dir / "kept.json"), "kept") << c.arguments;
  }
  const Result both = run(files + " --seconds 2 --csv - --metrics -");
  EXPECT_EQ(both.status, 1);
  EXPECT_EQ(both.err, "bugrun: --csv and --metrics cannot both go to standard output\n");
}

}  // namespace
