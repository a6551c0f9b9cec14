/*
 * Merging runs in three stages: mergeShards has checkShards read the shards, then checkMergeTarget
 * look at the target, and only then writes. The first shard gives the info row and the layout that
 * the others are held to, so copyShards copies rows without looking at them again. The merged
 * database is built in a temporary file and takes the target's name only once it is closed, so a
 * failure before that leaves the target's rows as they were. Errors travel up as messages, empty
 * on success.
 */
#include "shard_merge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "platform/atomic_file.h"
#include "platform/number_option.h"
#include "platform/same_file.h"
#include "results_db.h"
#include "sweep_inputs.h"
#include "sweep_run.h"

namespace bugsweep {
namespace {

// The names of a sweep database's tables, enough to read its info row.
Layout infoOnly() {
  return {"sweep", "sweep_file", "trials", "trial", {}};
}

bool exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

// N is parsed first because it is the upper bound for K: "2/4" gives index 2 and count 4, while
// "5/4" is refused. An empty text marks a database of the whole sweep, which has no place in a
// merge.
std::string readShardName(const std::string& path, const std::string& text, Shard& shard) {
  const size_t slash = text.find('/');
  if (text.empty() || slash == std::string::npos) {
    return path + " holds the whole sweep, not a shard of it";
  }
  int64_t count = 0, index = 0;
  if (!platform::parseIntegerOption("shard", text.substr(slash + 1), 1, INT64_MAX, count).empty() ||
      !platform::parseIntegerOption("shard", text.substr(0, slash), 1, count, index).empty()) {
    return path + ": its shard \"" + text + "\" is no K/N";
  }
  shard = {index, count};
  return "";
}

int64_t rowCount(Database& db, std::string& error) {
  Statement count;
  error = prepare(db, "SELECT count(*) FROM trials", count);
  if (!error.empty()) return 0;
  if (sqlite3_step(count.handle) != SQLITE_ROW) {
    error = failure(db);
    return 0;
  }
  return sqlite3_column_int64(count.handle, 0);
}

// The layout of the sweep whose file a database holds.
std::string layoutOf(const std::string& path, const RunInfo& info, Layout& layout) {
  Sweep sweep;
  // The columns depend on the sweep, so they are derived from the text stored in the database and
  // not from a file on disk, which may have changed since the run.
  if (std::string error = readSweepText(info.file, path, FileKind::sweep, sweep); !error.empty()) {
    return path + ": its sweep file does not read: " + error;
  }
  layout = sweepLayout(sweep);
  return "";
}

// Checks the shards and returns their common info (shard empty).
std::string checkShards(const std::vector<std::string>& shards, RunInfo& whole, Layout& layout) {
  std::map<int64_t, std::string> seen;
  int64_t count = 0;
  for (const std::string& path : shards) {
    Database db;
    RunInfo info;
    if (std::string error = openResultsToRead(path, infoOnly(), db, info); !error.empty()) {
      return error;
    }
    Shard shard;
    if (std::string error = readShardName(path, info.shard, shard); !error.empty()) return error;
    if (seen.empty()) {
      whole = info;
      whole.shard.clear();
      count = shard.count;
      if (std::string error = layoutOf(path, info, layout); !error.empty()) return error;
    } else {
      RunInfo same = info;
      // Shard names are bound to differ, so they are blanked before the info rows are compared;
      // the number of shards is compared apart.
      same.shard.clear();
      if (std::string why = differenceOf(same, whole, infoOnly()); !why.empty()) {
        return path + " is no shard of the sweep of " + shards.front() + ": " + why;
      }
      if (shard.count != count) {
        return path + " holds shard " + info.shard + ", of another number of shards than " +
               shards.front();
      }
    }
    if (auto [place, added] = seen.emplace(shard.index, path); !added) {
      return path + " and " + place->second + " both hold shard " + info.shard;
    }
    if (std::string error = checkRowColumns(db, layout); !error.empty()) return error;
    std::string error;
    const int64_t rows = rowCount(db, error);
    if (!error.empty()) return error;
    const int64_t expected = shardSize(shard, whole.rows);
    if (rows != expected) {
      return path + " holds " + std::to_string(rows) + " of the " + std::to_string(expected) +
             " trials of shard " + info.shard + "; run that shard again to finish it";
    }
  }
  // The indices seen are distinct and lie in 1 .. count by now, so looking up each one finds a
  // gap: given 1/3 and 3/3, the message names 2/3.
  for (int64_t index = 1; index <= count; ++index) {
    if (!seen.count(index)) {
      return "shard " + std::to_string(index) + "/" + std::to_string(count) + " is missing";
    }
  }
  return "";
}

}  // namespace

std::string checkMergeTarget(const std::string& target, const RunInfo& whole) {
  struct stat status {};
  if (stat(target.c_str(), &status) != 0 || (S_ISREG(status.st_mode) && status.st_size == 0)) {
    // SQLite would take a log left under this name for the new database's own once that is renamed
    // into place.
    if (exists(target + "-wal")) {
      return target + "-wal is left from another database of that name; remove it first";
    }
    return "";
  }
  Database db;
  RunInfo info;
  // Opened for writing so that closing the last connection can fold the log into the file and
  // delete it, which a read-only connection cannot do.
  if (std::string error = openResultsToRead(target, infoOnly(), db, info, SQLITE_OPEN_READWRITE);
      !error.empty()) {
    return error;
  }
  if (std::string why = differenceOf(info, whole, infoOnly()); !why.empty()) {
    return target + " is there and is not replaced: " + why;
  }
  closeDatabase(db);
  // A log that outlasts the close means that another connection still has the database open.
  if (exists(target + "-wal")) return target + " is in use by another program";
  return "";
}

namespace {

std::string copyShards(Database& db, const Layout& layout, const std::vector<std::string>& shards) {
  std::string columns = quoted(layout.numberColumn);
  for (const Column& column : layout.columns) columns += ", " + quoted(column.name);
  for (const std::string& path : shards) {
    Statement attach;
    if (std::string error = prepare(db, "ATTACH DATABASE ? AS shard", attach); !error.empty()) {
      return error;
    }
    sqlite3_bind_text(attach.handle, 1, path.data(), int(path.size()), SQLITE_STATIC);
    if (sqlite3_step(attach.handle) != SQLITE_DONE) return failure(db);
    finalize(attach);
    std::string error = execute(db, "BEGIN");
    if (error.empty()) {
      error = execute(
          db, "INSERT INTO main.trials (" + columns + ") SELECT " + columns + " FROM shard.trials");
    }
    if (error.empty()) error = execute(db, "COMMIT");
    // The transaction has to end before the detach, since SQLite does not detach a database that
    // one is still using. The rollback's own result is dropped to keep the first error.
    if (!error.empty()) execute(db, "ROLLBACK");
    if (std::string detach = execute(db, "DETACH DATABASE shard"); error.empty()) error = detach;
    if (!error.empty()) return error;
  }
  // The mode is stored in the file, so later connections find it. It cannot change inside a
  // transaction, hence its place after the last COMMIT.
  return execute(db, "PRAGMA journal_mode=WAL");
}

}  // namespace

std::string mergeShards(const std::string& target, const std::vector<std::string>& shards,
                        int64_t& rows) {
  rows = 0;
  if (shards.empty()) return "merge: give the shard databases after the target";
  for (const std::string& shard : shards) {
    if (platform::sameFile(target, shard)) {
      return "merge: the target " + target + " is one of the shards";
    }
  }
  RunInfo whole;
  Layout layout;
  if (std::string error = checkShards(shards, whole, layout); !error.empty()) return error;
  if (std::string error = checkMergeTarget(target, whole); !error.empty()) return error;

  platform::AtomicFile file;
  if (std::string error = platform::beginAtomicFile(file, target); !error.empty()) return error;
  const std::string temporary = file.temporary;
  std::string error;
  {
    Database db;
    error = openDatabase(db, temporary, SQLITE_OPEN_READWRITE);
    if (error.empty()) error = createResults(db, layout, whole);
    if (error.empty()) error = copyShards(db, layout, shards);
    // Plain sqlite3_close reports a connection that cannot close, where the destructor would drop
    // the result. After success the handle is cleared so that the destructor does not close it a
    // second time.
    if (error.empty() && sqlite3_close(db.handle) != SQLITE_OK) error = failure(db);
    if (error.empty()) db.handle = nullptr;
  }
  // The rename moves the main file alone, so side files under the temporary name would stay
  // behind, after a failure as well.
  for (const char* side : {"-journal", "-wal", "-shm"}) ::unlink((temporary + side).c_str());
  if (!error.empty()) {
    platform::discardAtomicFile(file);
    return error;
  }
  if (std::string commit = platform::commitAtomicFile(file); !commit.empty()) return commit;
  rows = whole.rows;
  return "";
}

}  // namespace bugsweep
