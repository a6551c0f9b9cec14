// Each trial of a sweep is the bugrun run with the same options: the metrics
// in its row equal bugrun's --metrics of that trial, digit for digit, for
// every kind of varied key, for a bug that dies, and for a network whose
// random intrinsic currents make the seed matter.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <regex>

#include "bugsweep/metric_columns.h"
#include "bugsweep/sweep_run.h"
#include "scenes/scenes.h"
#include "simulator/files/network_text.h"
#include "simulator/files/neuron_file.h"
#include "sweep_support.h"

namespace {

using sweeptest::Scratch;

// With no precision given, std::to_chars writes the fewest digits that read back as the same
// double: 0.1 gives 0.1, and two doubles that differ give different text. That lets a trial be
// compared as text, digit for digit. It writes no terminating zero, so the string is cut at the
// end pointer it returns; the longest double takes 24 characters, which 40 hold.
std::string shortest(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// One row of the trials table, by column name, as the text the metrics JSON
// writes for the value.
using Row = std::map<std::string, std::string>;

// The rows come in the order of their trial numbers, so in a whole sweep's database the index of a
// row is its trial. The checks in here don't stop the test: when the database can't be opened or
// has no trials table, no row is stepped to and the result is empty, which callers notice by the
// row count.
std::vector<Row> readTrials(const std::string& path) {
  sqlite3* db = nullptr;
  // Opened for reading only, a missing file is an error here, where a plain sqlite3_open would
  // create an empty database.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM trials ORDER BY trial", -1, &select, nullptr),
            SQLITE_OK);
  std::vector<Row> rows;
  while (sqlite3_step(select) == SQLITE_ROW) {
    Row& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
      const std::string name = sqlite3_column_name(select, c);
      // SQLite gives a type to each value, not just to the column, so the same column may be NULL
      // in one row and a number in the next. The type is asked before the value is fetched, since
      // fetching it as another type may convert it.
      switch (sqlite3_column_type(select, c)) {
        case SQLITE_NULL:
          // A NULL is null in the JSON as well, except for died: the JSON writes false where the
          // table holds NULL.
          row[name] = name == "died" ? "false" : "null";
          break;
        case SQLITE_INTEGER:
          row[name] = std::to_string(sqlite3_column_int64(select, c));
          break;
        case SQLITE_FLOAT:
          row[name] = shortest(sqlite3_column_double(select, c));
          break;
        default:
          // Text gets its quotes back because jsonValue returns a JSON string with the quotes
          // around it.
          row[name] = "\"" +
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, c))) +
                      "\"";
      }
    }
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has a
  // statement open.
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

// The value of a metric column in bugrun's metrics JSON: a key of the
// measured window, or a leg's key (L1_duty_factor: "duty_factor" in "L1").
std::string jsonValue(const std::string& json, const std::string& column) {
  // The text is cut before "windows", so that a key of the same name further down can't be found
  // in place of the measured window's. Without such a section find gives npos and the whole text
  // stays.
  std::string scope = json.substr(0, json.find("\"windows\""));
  std::string key = column;
  // L1_duty_factor has its underscore at index 2 after an L, so the search narrows to the object
  // "L1" and the key becomes duty_factor. The object is taken to end at the first closing brace,
  // which holds as long as a leg's object has no object inside it. A name such as mean_speed fails
  // the test and is looked up as it stands.
  if (column.size() > 3 && column[2] == '_' && (column[0] == 'L' || column[0] == 'R')) {
    const size_t leg = scope.find("\"" + column.substr(0, 2) + "\": {");
    scope = scope.substr(leg, scope.find('}', leg) - leg);
    key = column.substr(3);
  }
  std::smatch match;
  // The value runs up to the next comma, brace or line end, so "duty_factor": 0.62, gives 0.62. A
  // missing key gives a question mark, which equals no text that readTrials makes, so the
  // comparison fails and names the column.
  if (!std::regex_search(scope, match, std::regex("\"" + key + "\": ([^,}\\n]+)"))) return "?";
  return match[1];
}

// bugrun's options for a row, built from its columns as the keys name them.
std::vector<std::string> bugrunArguments(const Scratch& scratch, const std::string& network,
                                         const Row& row, const std::string& length,
                                         const std::string& metricsFrom) {
  // The seed is passed for every row, taken from its column, so bugrun needs to know nothing of
  // how the sweep came by it.
  std::vector<std::string> arguments = {
      scratch.file(network), scratch.file("walker.env"), "--seconds", length, "--seed",
      row.at("seed")};
  if (!metricsFrom.empty()) {
    arguments.insert(arguments.end(), {"--metrics-from", metricsFrom});
  }
  // bugrun takes the whole start in one option, while a sweep may vary a part of it. The parts
  // that a row doesn't name keep these values: start.heading = 90 alone gives --start 478,451,90.
  std::string x = "478", y = "451", heading = "270";  // the walker's arena
  bool start = false;
  for (const auto& [name, value] : row) {
    if (name.starts_with("iext.")) {
      // The prefix is cut off by its length: iext.CMD with the value 2.5 becomes --iext CMD=2.5,
      // and in the next branch weight.CMD>PL1 loses its seven characters the same way.
      arguments.insert(arguments.end(), {"--iext", name.substr(5) + "=" + value});
    } else if (name.starts_with("weight.")) {
      arguments.insert(arguments.end(), {"--weight", name.substr(7) + "=" + value});
    } else if (name == "energy") {
      arguments.insert(arguments.end(), {"--energy", value});
    } else if (name == "start.x" || name == "start.heading") {
      (name == "start.x" ? x : heading) = value;
      start = true;
    } else if (name.find('.') != std::string::npos) {
      // This branch must come after the prefixes above, whose names hold a dot too. A column
      // without a dot, such as trial or distance, adds no option.
      arguments.insert(arguments.end(), {"--set", name + "=" + value});
    }
  }
  if (start) arguments.insert(arguments.end(), {"--start", x + "," + y + "," + heading});
  return arguments;
}

// Runs the sweep and every trial of it through bugrun; returns the rows.
std::vector<Row> expectTrialsEqualBugrun(const Scratch& scratch, const std::string& network,
                                         const std::string& sweepText, const std::string& length,
                                         const std::string& metricsFrom) {
  const std::string sweep = scratch.write("sweep.toml", sweepText);
  const std::string db = scratch.file("results.sqlite");
  // A test may call this twice with one scratch folder. The database of the first sweep would be
  // refused for the second, whose text differs, so it is removed first.
  std::filesystem::remove(db);
  bugsweep::SweepOutcome outcome;
  EXPECT_EQ(bugsweep::runSweep({sweep, db, 4, {}}, outcome), "");
  const std::vector<Row> rows = readTrials(db);
  EXPECT_EQ(int64_t(rows.size()), outcome.trials);
  for (const Row& row : rows) {
    std::vector<std::string> arguments =
        bugrunArguments(scratch, network, row, length, metricsFrom);
    arguments.insert(arguments.end(), {"--metrics", scratch.file("trial.json")});
    const sweeptest::Result run = sweeptest::run(sweeptest::bugrun(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string json = sweeptest::contents(scratch.file("trial.json"));
    // Both sides are text, so there is no tolerance: a difference in the last digit fails. A
    // metric column that the table lacks makes at() throw.
    for (const bugsweep::Column& column : bugsweep::metricColumns()) {
      EXPECT_EQ(row.at(column.name), jsonValue(json, column.name))
          << "trial " << row.at("trial") << ", " << column.name;
    }
  }
  return rows;
}

TEST(SweepTrial, EveryKindOfKeyGivesTheRunOfBugrunWithItsOption) {
  const Scratch scratch;
  // The length and the start of the metrics are given twice, in the sweep's text for bugsweep and
  // as the last two arguments for bugrun. Both must be changed together, or the two programs
  // measure different runs.
  const std::vector<Row> rows =
      expectTrialsEqualBugrun(scratch, "walker.nrn",
                              "network = \"walker.nrn\"\n"
                              "environment = \"walker.env\"\n"
                              "seconds = 6\n"
                              "seed = 21\n"
                              "trials = 2\n"
                              "metrics_from = 2\n"
                              "[vary]\n"
                              "\"iext.CMD\" = [0.5, 4]\n"
                              "\"PL1.Gmem\" = { values = [0.08, 0.12] }\n"
                              "\"weight.CMD>PL1\" = { from = 1, to = 2, steps = 3 }\n"
                              "\"start.x\" = [300, 700]\n"
                              "\"start.heading\" = [0, 360]\n"
                              "\"energy\" = { values = [40, 999] }\n",
                              "6", "2");
  // Two conductances, three weights and two energies make 12 grid points, each run trials = 2
  // times with fresh draws of the ranges: 24.
  ASSERT_EQ(rows.size(), 24u);
  int died = 0;
  for (const Row& row : rows) died += row.at("died") != "false";
  // Half of the 24 rows have the energy 40, and those are the ones that die; the 12 with 999 live
  // to the end.
  EXPECT_EQ(died, 12);  // energy 40 lasts 640 ticks
}

// The walker with a random pacemaker: the seed sets its phases, derived from
// the sweep's seed and the trial, or varied as a key of its own.
TEST(SweepTrial, TheSeedOfEachTrialIsTheSeedOfItsBugrun) {
  const Scratch scratch;
  std::string source = bug::scenes::exampleSource("walker.net");
  const std::string block =
      "  intrinsic non-random\n    LIC 0 nA\n    threshold 0 mV\n    base 830 ms\n"
      "    multiplier 50 ms/mV\n    HIC 20 nA\n    duration 100 ms\n";
  const size_t at = source.find(block);
  // The block must match the scene's text to the last space. This stops the test if the scene was
  // reworded, before replace is called with a position that doesn't exist.
  ASSERT_NE(at, std::string::npos);
  source.replace(at, block.size(),
                 "  intrinsic random\n    LIC 0 nA\n    low-min 150 ms\n    low-max 450 ms\n"
                 "    HIC 20 nA\n    high-min 50 ms\n    high-max 150 ms\n");
  ASSERT_EQ(bug::writeNeuronFile(scratch.file("random.nrn"), bug::networkFromText(source)), "");

  const std::string head =
      "network = \"random.nrn\"\nenvironment = \"walker.env\"\nseconds = 4\nseed = 5\n";
  // The one value of iext.CMD makes a single grid point, so these four trials differ in nothing
  // but their seeds, and a difference in L1_period can come from the seed alone.
  const std::vector<Row> derived = expectTrialsEqualBugrun(
      scratch, "random.nrn", head + "trials = 4\n[vary]\n\"iext.CMD\" = { values = [4] }\n", "4",
      "");
  ASSERT_EQ(derived.size(), 4u);
  EXPECT_NE(derived[0].at("seed"), derived[1].at("seed"));
  EXPECT_NE(derived[0].at("L1_period"), derived[1].at("L1_period"));  // the seed matters

  // Here the seed is a range over all 32-bit values, up to 2^32 - 1, and the seed column holds the
  // value drawn.
  const std::vector<Row> varied = expectTrialsEqualBugrun(
      scratch, "random.nrn", head + "trials = 3\n[vary]\n\"seed\" = [0, 4294967295]\n", "4", "");
  ASSERT_EQ(varied.size(), 3u);
  EXPECT_NE(varied[0].at("seed"), varied[1].at("seed"));
}

// `bugsweep trial` prints the trial's bugrun command, quoted for the shell.
TEST(SweepTrial, TheTrialCommandPrintsTheBugrunOfTheTrial) {
  const Scratch scratch;
  const std::string sweep = scratch.write("sweep.toml",
                                          "network = \"walker.nrn\"\n"
                                          "environment = \"walker.env\"\n"
                                          "seconds = 3\n"
                                          "seed = 2\n"
                                          "trials = 3\n"
                                          "[vary]\n"
                                          "\"weight.CMD>PL1\" = [1, 2]\n"
                                          "\"start.heading\" = [0, 90]\n");
  const std::string db = scratch.file("results.sqlite");
  bugsweep::SweepOutcome outcome;
  ASSERT_EQ(bugsweep::runSweep({sweep, db, 1, {}}, outcome), "");
  const sweeptest::Result printed = sweeptest::run(sweeptest::bugsweep(), {"trial", sweep, "2"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  ASSERT_TRUE(printed.out.starts_with("bugrun ")) << printed.out;
  // Unquoted, the > in the key would be a redirection to the shell, so the quote before CMD is
  // part of what is checked.
  EXPECT_NE(printed.out.find(" --weight 'CMD>PL1="), std::string::npos) << printed.out;
  const std::string bin = std::filesystem::path(sweeptest::bugrun()).parent_path();
  // The printed command starts with the bare name bugrun, so the folder of the tested program goes
  // to the front of PATH. The last character, the newline, is cut off so that --metrics still
  // belongs to the same command, and the cd makes trial.json land in the scratch folder.
  const sweeptest::Result ran = sweeptest::run(
      "/bin/sh",
      {"-c", "cd '" + scratch.dir.string() + "' && PATH='" + bin + "':$PATH " +
                 printed.out.substr(0, printed.out.size() - 1) + " --metrics trial.json"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string json = sweeptest::contents(scratch.file("trial.json"));
  const Row row = readTrials(db)[2];
  EXPECT_EQ(row.at("distance"), jsonValue(json, "distance"));
  EXPECT_EQ(row.at("L3_phase"), jsonValue(json, "L3_phase"));

  // Trials count from 0, so with three of them 3 is the first number outside.
  const sweeptest::Result beyond = sweeptest::run(sweeptest::bugsweep(), {"trial", sweep, "3"});
  EXPECT_EQ(beyond.status, 1);
  EXPECT_EQ(beyond.err, "bugsweep: trial: \"3\" lies outside 0 .. 2\n");
}

}  // namespace
