// The results database: the same database from one thread, eight threads and
// three shards merged; a killed sweep taken up again with every trial once;
// files that are no database of the sweep left as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "bugsweep/shard_merge.h"
#include "bugsweep/sweep_run.h"
#include "sweep_support.h"

namespace {

using sweeptest::dumpDatabase;
using sweeptest::Scratch;
namespace fs = std::filesystem;

// The grid's five steps times trials = 5 make 25 trials; PL1.base and start.heading are ranges,
// drawn anew for each. The text ends inside [vary], so a test can append one more key to get a
// different sweep.
const std::string kSweep =
    "network = \"walker.nrn\"\n"
    "environment = \"walker.env\"\n"
    "seconds = 3\n"
    "seed = 11\n"
    "trials = 5\n"
    "metrics_from = 1\n"
    "[vary]\n"
    "\"iext.CMD\" = { from = 0, to = 4, steps = 5 }\n"
    "\"PL1.base\" = [600, 1000]\n"
    "\"start.heading\" = [0, 360]\n";

// Returns the refusal, empty on success, and drops the outcome. The default shard stands for the
// whole sweep.
std::string runSweep(const std::string& sweep, const std::string& db, int threads,
                     bugsweep::Shard shard = {}) {
  bugsweep::SweepOutcome outcome;
  return bugsweep::runSweep({sweep, db, threads, shard}, outcome);
}

// The databases are compared by their dumps. Nothing that depends on the thread count, on the
// order in which trials finish or on the order of merging may therefore reach the tables.
TEST(SweepDatabase, OneThreadEightThreadsAndThreeShardsMergedGiveOneDatabase) {
  const Scratch scratch;
  const std::string sweep = scratch.write("sweep.toml", kSweep);
  ASSERT_EQ(runSweep(sweep, scratch.file("one.sqlite"), 1), "");
  ASSERT_EQ(runSweep(sweep, scratch.file("eight.sqlite"), 8), "");
  std::vector<std::string> shards;
  // Shard k/3 takes the trials whose remainder by 3 is k - 1, so the 25 trials split into 9, 8 and
  // 8.
  for (int64_t k = 1; k <= 3; ++k) {
    shards.push_back(scratch.file("shard" + std::to_string(k) + ".sqlite"));
    ASSERT_EQ(runSweep(sweep, shards.back(), 2, {k, 3}), "");
  }
  int64_t rows = 0;
  // The shards are handed over as 3, 1, 2 on purpose: the order of the arguments must not show in
  // the result.
  ASSERT_EQ(
      bugsweep::mergeShards(scratch.file("merged.sqlite"), {shards[2], shards[0], shards[1]}, rows),
      "");
  EXPECT_EQ(rows, 25);
  // No write-ahead log may be left beside the merged file, so that the one file holds everything
  // and can be copied by itself.
  EXPECT_FALSE(fs::exists(scratch.file("merged.sqlite-wal")));

  const std::string one = dumpDatabase(scratch.file("one.sqlite"));
  EXPECT_EQ(sweeptest::rowCount(scratch.file("one.sqlite"), "trials"), 25);
  EXPECT_NE(one.find("\"iext.CMD\" REAL"), std::string::npos) << one.substr(0, 400);
  EXPECT_EQ(dumpDatabase(scratch.file("eight.sqlite")), one);
  EXPECT_EQ(dumpDatabase(scratch.file("merged.sqlite")), one);
  EXPECT_NE(dumpDatabase(shards[0]), one);  // a shard says which it is
}

// Each list of shards breaks one rule of merging, and each refusal must leave no target file
// behind.
TEST(SweepDatabase, MergeRefusesShardsThatDoNotMakeTheWholeSweep) {
  const Scratch scratch;
  const std::string sweep = scratch.write("sweep.toml", kSweep);
  const std::string other = scratch.write("other.toml", kSweep + "\"PL1.Gmem\" = [0.1, 0.2]\n");
  std::vector<std::string> shards;
  for (int64_t k = 1; k <= 3; ++k) {
    shards.push_back(scratch.file("s" + std::to_string(k) + ".sqlite"));
    ASSERT_EQ(runSweep(sweep, shards.back(), 2, {k, 3}), "");
  }
  // This is shard 3/3 too, so with shards 1 and 2 of the first sweep the numbers are complete, and
  // the sweep's text is all that gives it away.
  ASSERT_EQ(runSweep(other, scratch.file("other.sqlite"), 2, {3, 3}), "");
  ASSERT_EQ(runSweep(sweep, scratch.file("whole.sqlite"), 2), "");
  const std::string target = scratch.file("merged.sqlite");
  struct Case {
    std::vector<std::string> shards;
    std::string refusal;
  };
  const Case cases[] = {
      {{shards[0], shards[1]}, "shard 3/3 is missing"},
      {{shards[0], shards[1], shards[1]}, shards[1] + " and " + shards[1] + " both hold shard 2/3"},
      {{shards[0], shards[1], scratch.file("other.sqlite")},
       scratch.file("other.sqlite") + " is no shard of the sweep of " + shards[0] +
           ": it holds the results of another sweep file (the texts differ)"},
      {{scratch.file("whole.sqlite")},
       scratch.file("whole.sqlite") + " holds the whole sweep, not a shard of it"},
      {{shards[0], shards[1], sweep},
       sweep + " is no SQLite database; bugsweep writes only into its own"},
      {{shards[0], target}, "merge: the target " + target + " is one of the shards"},
  };
  for (const Case& c : cases) {
    int64_t rows = 0;
    EXPECT_EQ(bugsweep::mergeShards(target, c.shards, rows), c.refusal);
    // Checked after each case, this also makes sure that the next one starts without a target.
    EXPECT_FALSE(fs::exists(target));
  }
  // A shard that stopped before its end.
  sqlite3* db = nullptr;
  // The row is taken out by hand to leave the shard as an early stop would. Trial 5 belongs to
  // shard 3/3, as 5 mod 3 is 2; that shard holds 2, 5, ... 23, eight trials, of which seven
  // remain.
  ASSERT_EQ(sqlite3_open(shards[2].c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DELETE FROM trials WHERE trial = 5", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  int64_t rows = 0;
  EXPECT_EQ(bugsweep::mergeShards(target, shards, rows),
            shards[2] + " holds 7 of the 8 trials of shard 3/3; run that shard again to finish it");
  EXPECT_FALSE(fs::exists(target));
}

// A file that is no database of this sweep is refused before anything is
// written, and stays as it was.
TEST(SweepDatabase, FilesOfOtherKindsAreRefusedAndLeftAsTheyWere) {
  const Scratch scratch;
  const std::string sweep = scratch.write("sweep.toml", kSweep);
  // The added key lands in [vary], where kSweep ends. The file stays a valid sweep, but of another
  // text.
  const std::string other = scratch.write("other.toml", kSweep + "\"PL1.Gmem\" = [0.1, 0.2]\n");
  ASSERT_EQ(runSweep(other, scratch.file("other.sqlite"), 2), "");
  ASSERT_EQ(runSweep(sweep, scratch.file("shard.sqlite"), 2, {1, 2}), "");
  const std::string notes = scratch.write("notes.txt", "my notes, not a database\n");
  fs::create_directory(scratch.dir / "folder");
  struct Case {
    std::string db;
    std::string refusal;
  };
  const std::string otherDb = scratch.file("other.sqlite");
  const std::string shardDb = scratch.file("shard.sqlite");
  // The last two cases name the sweep file and the network as the database: a slip on the command
  // line must not cost the user an input.
  const Case cases[] = {
      {notes, notes + " is no SQLite database; bugsweep writes only into its own"},
      {scratch.file("folder"), scratch.file("folder") + " is no regular file"},
      {otherDb, otherDb +
                    " cannot take up this run: it holds the results of another sweep file (the "
                    "texts differ); give another --db"},
      {shardDb, shardDb + " cannot take up this run: it holds shard 1/2, not the whole run; give "
                          "another --db"},
      {sweep, "--db " + sweep + " would overwrite the input " + sweep},
      {scratch.file("walker.nrn"), "--db " + scratch.file("walker.nrn") +
                                       " would overwrite the input " + scratch.file("walker.nrn")},
  };
  for (const Case& c : cases) {
    // What is remembered depends on the kind of file: a database by its dump, so that what counts
    // is its contents and not its bytes, another file by its bytes. The folder has neither and is
    // checked for the refusal alone.
    const std::string before = fs::is_regular_file(c.db) ? sweeptest::contents(c.db) : "";
    const std::string dumped = c.db.ends_with(".sqlite") ? dumpDatabase(c.db) : "";
    EXPECT_EQ(runSweep(sweep, c.db, 2), c.refusal);
    if (c.db.ends_with(".sqlite")) {
      EXPECT_EQ(dumpDatabase(c.db), dumped);
    } else if (fs::is_regular_file(c.db)) {
      EXPECT_EQ(sweeptest::contents(c.db), before);
    }
  }
  // The inputs changed since the database was begun.
  sweeptest::writeText(scratch.dir / "walker.env",
                       sweeptest::contents(scratch.dir / "walker.env").replace(0, 1, "\x01"));
  // The run uses the sweep file that otherDb was made from, so the text agrees and the environment
  // is the one difference. Its first byte was replaced by another, which leaves the length as it
  // was: a comparison of sizes would miss it.
  EXPECT_EQ(runSweep(other, otherDb, 2),
            otherDb +
                " cannot take up this run: it was run with another environment file; give "
                "another --db");
}

// A sweep killed while it runs keeps the batches it wrote; started again it
// runs the rest, and the database holds every trial once: the database of a
// sweep that was never stopped.
TEST(SweepDatabase, AKilledSweepGoesOnWhereItStopped) {
  const Scratch scratch;
  // Two things keep this sweep running long enough to be killed part way: its 6000 trials and the
  // single thread.
  const std::string sweep = scratch.write("long.toml",
                                          "network = \"walker.nrn\"\n"
                                          "environment = \"walker.env\"\n"
                                          "seconds = 5\n"
                                          "seed = 3\n"
                                          "trials = 6000\n"
                                          "[vary]\n"
                                          "\"iext.CMD\" = [1, 4]\n");
  const std::string db = scratch.file("killed.sqlite");
  const pid_t pid = sweeptest::start(sweeptest::bugsweep(), {sweep, "--db", db, "--threads", "1"},
                                     scratch.file("out"), scratch.file("err"));
  // Kill it once its write-ahead log holds more than the database's creation
  // (a few pages) and the batch that grew it has had time to end.
  bool killed = false;
  // The wait is bounded: 3000 turns of at least 5 ms, some 15 seconds, after which the check below
  // fails instead of hanging.
  for (int wait = 0; wait < 3000 && !killed; ++wait) {
    struct stat status {};
    if (stat((db + "-wal").c_str(), &status) == 0 && status.st_size > 65536) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      killed = kill(pid, SIGKILL) == 0;
    }
    // WNOHANG makes this a question, not a wait. If the sweep has already ended by itself the loop
    // stops with killed still false, and the check below shows what it wrote to its error output.
    if (!killed && waitpid(pid, nullptr, WNOHANG) == pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(killed) << "the sweep ended before it could be killed: "
                      << sweeptest::contents(scratch.file("err"));
  // The killed process must be gone before the database is opened again, as its locks last as long
  // as it does.
  sweeptest::waitFor(pid);
  const int64_t kept = sweeptest::rowCount(db, "trials");
  // Some trials must be there and some must be missing, or the second run would have nothing to
  // take up.
  ASSERT_GT(kept, 0);
  ASSERT_LT(kept, 6000);

  bugsweep::SweepOutcome outcome;
  // It goes on with four threads where the first run had one: the number of threads is no part of
  // what a database is bound to.
  ASSERT_EQ(bugsweep::runSweep({sweep, db, 4, {}}, outcome), "");
  // The outcome tells the trials found from those run now, and together they make 6000, so no kept
  // trial was run again.
  EXPECT_EQ(outcome.before, kept);
  EXPECT_EQ(outcome.ran, 6000 - kept);
  ASSERT_EQ(runSweep(sweep, scratch.file("whole.sqlite"), 8), "");
  EXPECT_EQ(dumpDatabase(db), dumpDatabase(scratch.file("whole.sqlite")));
  EXPECT_EQ(sweeptest::rowCount(db, "trials"), 6000);
  // Once complete, a further start runs nothing.
  ASSERT_EQ(bugsweep::runSweep({sweep, db, 4, {}}, outcome), "");
  EXPECT_EQ(outcome.ran, 0);
  EXPECT_EQ(outcome.before, 6000);
}

// Two sweeps into one database at once: the second is refused while the
// first holds it.
TEST(SweepDatabase, ASecondWriterIsRefused) {
  const Scratch scratch;
  const std::string sweep = scratch.write("sweep.toml", kSweep);
  const std::string db = scratch.file("results.sqlite");
  // A first run creates the database with shard 1/5. The refused run below asks for the same sweep
  // and shard, so the lock is the one thing that can stand in its way.
  ASSERT_EQ(runSweep(sweep, db, 1, {1, 5}), "");
  bugsweep::SweepOutcome outcome;
  // Hold the database with a write lock, as a running sweep does.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until the first statement that
  // reads or writes.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string refusal = bugsweep::runSweep({sweep, db, 1, {1, 5}}, outcome);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_NE(refusal.find(db), std::string::npos) << refusal;
  EXPECT_EQ(refusal, db + " is in use by another program (a bugsweep still running?)");
}

}  // namespace
