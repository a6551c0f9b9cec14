// bugsweep evolve: the same search on one thread and on four, every
// individual a row, a search taken up from a database that lacks its last
// individuals, the best network as files that bugrun runs to the recorded
// fitness, and a required gait that no individual reaches.
#include <gtest/gtest.h>

#include <regex>

#include "bugsweep/evolution.h"
#include "bugsweep/evolve_run.h"
#include "sweep_support.h"

namespace {

using sweeptest::dumpDatabase;
using sweeptest::Scratch;

// Four generations of 12 make the 48 individuals that the tests count on. The fitness is the plain
// distance, which lets the first test compare it with a metric that bugrun writes.
const std::string kEvolution =
    "network = \"walker.nrn\"\n"
    "environment = \"walker.env\"\n"
    "seconds = 4\n"
    "seed = 9\n"
    "metrics_from = 2\n"
    "fitness = \"distance\"\n"
    "population = 12\n"
    "parents = 3\n"
    "generations = 4\n"
    "mutation = 0.2\n"
    "[vary]\n"
    "\"iext.CMD\" = [1, 4]\n"
    "\"PL1.base\" = [500, 1100]\n"
    "\"weight.CMD>PL2\" = [0.5, 2.5]\n";

// Returns an empty string on success and otherwise the message for the user; the counts and the
// best network's description go into outcome.
std::string evolve(const std::string& file, const std::string& db, int threads,
                   bugsweep::EvolveOutcome& outcome) {
  return bugsweep::runEvolution({file, db, "", threads}, outcome);
}

// Opened read-only, so that looking up the maximum cannot alter the database under test.
double bestFitness(const std::string& db) {
  sqlite3* handle = nullptr;
  sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(handle, "SELECT max(fitness) FROM individuals", -1, &select, nullptr);
  sqlite3_step(select);
  const double best = sqlite3_column_double(select, 0);
  sqlite3_finalize(select);
  sqlite3_close(handle);
  return best;
}

// Compares whole database dumps, so rows must agree in content and order however the threads
// finish. The best network is then run by the very command the search printed, which ties the
// recorded fitness to what a user would get.
TEST(Evolve, TheSearchIsTheSameOnAnyThreadsAndWritesItsBest) {
  const Scratch scratch;
  const std::string file = scratch.write("evolve.toml", kEvolution);
  bugsweep::EvolveOutcome one, four;
  ASSERT_EQ(evolve(file, scratch.file("one.sqlite"), 1, one), "");
  ASSERT_EQ(evolve(file, scratch.file("four.sqlite"), 4, four), "");
  EXPECT_EQ(one.ran, 48);
  EXPECT_EQ(sweeptest::rowCount(scratch.file("one.sqlite"), "individuals"), 48);
  EXPECT_EQ(dumpDatabase(scratch.file("four.sqlite")), dumpDatabase(scratch.file("one.sqlite")));
  // The files of the best network are named after the database, so that part of the name is evened
  // out before the texts are compared.
  EXPECT_EQ(std::regex_replace(four.best, std::regex("four-best"), "one-best"), one.best);

  // The best network's files, and its run as printed.
  EXPECT_TRUE(std::filesystem::exists(scratch.file("one-best.nrn")));
  const std::string text = sweeptest::contents(scratch.file("one-best.net"));
  EXPECT_TRUE(text.starts_with("network")) << text.substr(0, 40);
  std::smatch command;
  ASSERT_TRUE(std::regex_search(one.best, command, std::regex("\n  bugrun (.*)\n"))) << one.best;
  const std::string bin = std::filesystem::path(sweeptest::bugrun()).parent_path();
  // The printed command uses relative file names, so it has to run from inside the scratch folder.
  const sweeptest::Result ran = sweeptest::run(
      "/bin/sh", {"-c", "cd '" + scratch.dir.string() + "' && '" + bin + "/bugrun' " +
                            command[1].str() + " --metrics best.json"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  std::smatch distance;
  const std::string json = sweeptest::contents(scratch.dir / "best.json");
  ASSERT_TRUE(std::regex_search(json, distance, std::regex("\"distance\": ([^,]+),")));
  // Compared exactly, with no tolerance: the distance in the JSON must read back to the same
  // double as the one in the database.
  EXPECT_EQ(std::stod(distance[1]), bestFitness(scratch.file("one.sqlite")));
  EXPECT_NE(text, sweeptest::contents(scratch.file("walker.nrn")));
}

// A search stopped part-way (its last rows missing) goes on to the same end.
TEST(Evolve, ASearchGoesOnFromItsDatabase) {
  const Scratch scratch;
  const std::string file = scratch.write("evolve.toml", kEvolution);
  bugsweep::EvolveOutcome outcome;
  ASSERT_EQ(evolve(file, scratch.file("whole.sqlite"), 2, outcome), "");
  std::filesystem::copy_file(scratch.file("whole.sqlite"), scratch.file("part.sqlite"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(scratch.file("part.sqlite").c_str(), &db), SQLITE_OK);
  // Individuals 0 to 16 stay, which cuts the search in the middle of its second generation (12 to
  // 23). The 31 that are missing must come out the same as in the unbroken search, parents and
  // mutations included.
  ASSERT_EQ(
      sqlite3_exec(db, "DELETE FROM individuals WHERE individual >= 17", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(evolve(file, scratch.file("part.sqlite"), 3, outcome), "");
  EXPECT_EQ(outcome.before, 17);
  EXPECT_EQ(outcome.ran, 31);
  EXPECT_EQ(dumpDatabase(scratch.file("part.sqlite")), dumpDatabase(scratch.file("whole.sqlite")));

  // Another search's individuals in the database are refused.
  ASSERT_EQ(sqlite3_open(scratch.file("part.sqlite").c_str(), &db), SQLITE_OK);
  // Altering one gene of individual 3 makes the rows look like another search's. Removing those
  // from 40 on leaves work to do, and the mismatch has to be reported instead of the search going
  // on.
  ASSERT_EQ(sqlite3_exec(db,
                         "DELETE FROM individuals WHERE individual >= 40; "
                         "UPDATE individuals SET \"iext.CMD\" = 2 WHERE individual = 3",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(evolve(file, scratch.file("part.sqlite"), 3, outcome),
            scratch.file("part.sqlite") +
                ": individual 3 is not the one this search makes; give another --db");
}

TEST(Evolve, AGaitThatNoIndividualReachesWritesNoBest) {
  const Scratch scratch;
  const std::string file = scratch.write(
      "evolve.toml",
      std::regex_replace(kEvolution, std::regex("\\[vary\\]"), "gait = \"tetrapod\"\n[vary]"));
  bugsweep::EvolveOutcome outcome;
  EXPECT_EQ(evolve(file, scratch.file("runs.sqlite"), 2, outcome),
            "no individual had a fitness in the gait tetrapod; no best network written");
  // Every individual is still recorded, though none has a usable fitness.
  EXPECT_EQ(sweeptest::rowCount(scratch.file("runs.sqlite"), "individuals"), 48);
  EXPECT_FALSE(std::filesystem::exists(scratch.file("runs-best.nrn")));
  // Neither the best network nor a temporary file may be left behind.
  for (const auto& entry : std::filesystem::directory_iterator(scratch.dir)) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// A value outside the range is folded back at each end it passes: 1.25 comes back to 0.75, while
// 2.5 turns at 1 to -0.5 and again at 0 to 0.5.
TEST(Evolve, MutationsAreMirroredIntoTheirRange) {
  const double cases[][2] = {{0.25, 0.25},  {1.25, 0.75}, {-0.25, 0.25}, {2.5, 0.5},
                             {-3.25, 0.75}, {1.0, 1.0},   {0.0, 0.0}};
  for (const auto& [value, mirrored] : cases) {
    EXPECT_DOUBLE_EQ(bugsweep::reflect(value, 0.0, 1.0), mirrored) << value;
    // The same cases stretched to the range 10 to 14, to check that the lower end and width are
    // used: 1.25 becomes 15, which folds to 13.
    EXPECT_DOUBLE_EQ(bugsweep::reflect(10.0 + 4.0 * value, 10.0, 14.0), 10.0 + 4.0 * mirrored);
  }
}

}  // namespace
