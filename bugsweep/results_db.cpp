/*
 * Keeps the results of a run in a SQLite file with two tables: one row of information on the run's
 * inputs, and the numbered result rows. A writer goes through openResults, which checks the file,
 * compares the stored information with the expected, takes the lock and then either creates the
 * tables or lists the numbers already there; insertRows adds to them. A reader uses
 * openResultsToRead and readRows. Errors travel as strings, where an empty one means success.
 */
#include "results_db.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/input_file.h"

namespace bugsweep {
namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";  // and its terminating zero: 16 bytes

// REAL is returned after the switch, so a type added to ColumnType without a case here would be
// stored as REAL.
const char* typeName(ColumnType type) {
  switch (type) {
    case ColumnType::integer:
      return "INTEGER";
    case ColumnType::text:
      return "TEXT";
    case ColumnType::real:
      break;
  }
  return "REAL";
}

// The number column is always first. Creating, checking, inserting and reading rows all rely on
// this, so cell 0 of a row is its number.
std::vector<std::string> columnNames(const Layout& layout) {
  std::vector<std::string> names = {layout.numberColumn};
  for (const Column& column : layout.columns) names.push_back(column.name);
  return names;
}

std::string columnList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + quoted(name);
  return list;
}

// readInfo reads these columns by position 0 to 5 and createResults binds them as 1 to 6, so a
// change of order has to be made in all three. The column for the run's size bears the name of the
// rows table.
std::string infoColumns(const Layout& layout) {
  return columnList(
      {layout.fileColumn, "program", "network", "environment", layout.rowsTable, "shard"});
}

// The pointer is fetched before the size, the order SQLite asks for. An empty blob comes as a null
// pointer with size 0 and gives an empty vector.
std::vector<uint8_t> blobOf(Statement& statement, int column) {
  const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement.handle, column));
  return std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(statement.handle, column));
}

// NULL reads as an empty string, which is how a run without a shard comes back. The text is copied
// because SQLite's pointer does not outlast the next step.
std::string textOf(Statement& statement, int column) {
  const auto* text = sqlite3_column_text(statement.handle, column);
  return text ? std::string(reinterpret_cast<const char*>(text)) : "";
}

std::string inUse(const Database& db) {
  return db.path + " is in use by another program (a bugsweep still running?)";
}

// The low byte is the primary code, so extended codes count too: SQLITE_BUSY_SNAPSHOT, 517, gives
// 5, which is SQLITE_BUSY. The code belongs to the latest call on the connection, so ask before
// making another.
bool busy(Database& db) {
  const int code = sqlite3_errcode(db.handle) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// A lock held elsewhere can make the same calls fail as a foreign database does, so busy is asked
// first each time; otherwise a running sweep's file would be called no database of bugsweep's.
std::string readInfo(Database& db, const Layout& layout, RunInfo& info) {
  Statement select;
  if (!prepare(db, "SELECT " + infoColumns(layout) + " FROM " + quoted(layout.infoTable), select)
           .empty()) {
    if (busy(db)) return inUse(db);
    return db.path + " is no database of bugsweep's (it has no table " + layout.infoTable +
           " that reads as one)";
  }
  if (sqlite3_step(select.handle) != SQLITE_ROW) {
    if (busy(db)) return inUse(db);
    return db.path + " is no database of bugsweep's (its table " + layout.infoTable + " is empty)";
  }
  info.file = textOf(select, 0);
  info.program = textOf(select, 1);
  info.network = blobOf(select, 2);
  info.environment = blobOf(select, 3);
  info.rows = sqlite3_column_int64(select.handle, 4);
  info.shard = textOf(select, 5);
  return "";
}

}  // namespace

// table_info gives one row per column, with the name in field 1. Names and their order have to
// match exactly; types are not compared. A missing table gives no rows and so fails as a mismatch.
std::string checkRowColumns(Database& db, const Layout& layout) {
  Statement columns;
  if (std::string error =
          prepare(db, "PRAGMA table_info(" + quoted(layout.rowsTable) + ")", columns);
      !error.empty()) {
    return error;
  }
  std::vector<std::string> found;
  while (sqlite3_step(columns.handle) == SQLITE_ROW) found.push_back(textOf(columns, 1));
  if (found != columnNames(layout)) {
    return db.path + ": its table " + layout.rowsTable + " does not have the columns of this run";
  }
  return "";
}

namespace {

std::string readNumbers(Database& db, const Layout& layout, std::vector<int64_t>& numbers) {
  Statement select;
  if (std::string error = prepare(db,
                                  "SELECT " + quoted(layout.numberColumn) + " FROM " +
                                      quoted(layout.rowsTable) + " ORDER BY 1",
                                  select);
      !error.empty()) {
    return error;
  }
  numbers.clear();
  int result = SQLITE_ROW;
  while ((result = sqlite3_step(select.handle)) == SQLITE_ROW) {
    numbers.push_back(sqlite3_column_int64(select.handle, 0));
  }
  // The loop also ends on an error, so only SQLITE_DONE shows that the list is complete; a list
  // cut short would make finished trials run again.
  return result == SQLITE_DONE ? "" : failure(db);
}

// Exclusive locking (taken for good by the first write) and WAL.
std::string takeDatabase(Database& db) {
  // In WAL mode, synchronous=NORMAL may lose the last commits on a power cut but does not corrupt
  // the file.
  for (const char* pragma : {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA synchronous=NORMAL"}) {
    if (std::string error = execute(db, pragma); !error.empty()) return error;
  }
  Statement mode;
  if (std::string error = prepare(db, "PRAGMA journal_mode=WAL", mode); !error.empty()) {
    return error;
  }
  const int step = sqlite3_step(mode.handle);
  if (busy(db)) return inUse(db);
  if (step != SQLITE_ROW || textOf(mode, 0) != "wal") {
    return db.path + ": cannot be written in WAL mode: " + sqlite3_errmsg(db.handle);
  }
  finalize(mode);
  // An empty write transaction claims the lock now instead of at the first insert, so a database
  // in use elsewhere is reported before any trial has run.
  if (execute(db, "BEGIN IMMEDIATE").empty()) return execute(db, "COMMIT");
  return busy(db) ? inUse(db) : failure(db);
}

// True for whatever stat can reach, directories included; both openers therefore test S_ISREG on
// the status it fills in.
bool isFile(const std::string& path, struct stat& status) {
  return stat(path.c_str(), &status) == 0;
}

std::string checkHeader(const std::string& path) {
  std::vector<uint8_t> start;
  std::string error;
  if (!platform::readFileStart(path, sizeof kSqliteHeader, start, error)) return error;
  // The size is compared first so that memcmp does not read past the end of a shorter file.
  if (start.size() != sizeof kSqliteHeader ||
      std::memcmp(start.data(), kSqliteHeader, sizeof kSqliteHeader) != 0) {
    return path + " is no SQLite database; bugsweep writes only into its own";
  }
  return "";
}

}  // namespace

// Gives the first difference found as the middle of a sentence, or an empty string if the stored
// results can be continued. Files are compared by their whole contents, so even an edited comment
// in one makes it another run.
std::string differenceOf(const RunInfo& stored, const RunInfo& expected, const Layout& layout) {
  if (stored.program != expected.program) {
    return "it was written by " + stored.program + ", this is " + expected.program +
           ", whose results may differ";
  }
  if (stored.file != expected.file) {
    // The kind of file is the column name up to its underscore: "sweep_text" would give "sweep". A
    // name without one is used whole.
    return "it holds the results of another " +
           layout.fileColumn.substr(0, layout.fileColumn.find('_')) + " file (the texts differ)";
  }
  if (stored.network != expected.network) return "it was run with another network file";
  if (stored.environment != expected.environment) return "it was run with another environment file";
  if (stored.rows != expected.rows) return "it holds a run of another size";
  if (stored.shard != expected.shard) {
    auto name = [](const std::string& shard) {
      return shard.empty() ? std::string("the whole run") : "shard " + shard;
    };
    return "it holds " + name(stored.shard) + ", not " + name(expected.shard);
  }
  return "";
}

std::string openResults(const std::string& path, const Layout& layout, const RunInfo& expected,
                        Database& db, std::vector<int64_t>& done) {
  // Cleared first, so a new database leaves the list empty and the caller has every trial to run.
  done.clear();
  struct stat status {};
  const bool exists = isFile(path, status);
  if (exists && !S_ISREG(status.st_mode)) return path + " is no regular file";
  // An existing file of zero bytes counts as new, since it has no header to check and nothing to
  // lose.
  const bool fresh = !exists || status.st_size == 0;
  if (fresh) {
    struct stat wal {};
    // SQLite finds a write-ahead log by its name alone, so a leftover one could be taken for part
    // of the new database.
    if (isFile(path + "-wal", wal) && wal.st_size > 0) {
      return path + "-wal is left from another database of that name; remove it first";
    }
  } else if (std::string error = checkHeader(path); !error.empty()) {
    return error;
  }
  // An existing database is opened without the create flag: if it vanished since the check,
  // opening fails instead of starting an empty one.
  const int flags = SQLITE_OPEN_READWRITE | (fresh ? SQLITE_OPEN_CREATE : 0);
  if (std::string error = openDatabase(db, path, flags); !error.empty()) return error;
  if (!fresh) {
    RunInfo stored;
    // The comparisons come before takeDatabase, which changes the journal mode, so a file that
    // belongs to another run is turned away first.
    if (std::string error = readInfo(db, layout, stored); !error.empty()) return error;
    if (std::string why = differenceOf(stored, expected, layout); !why.empty()) {
      return path + " cannot take up this run: " + why + "; give another --db";
    }
    if (std::string error = checkRowColumns(db, layout); !error.empty()) return error;
  }
  if (std::string error = takeDatabase(db); !error.empty()) return error;
  if (fresh) return createResults(db, layout, expected);
  return readNumbers(db, layout, done);
}

// Opens an existing database with the caller's flags and hands back its information without
// comparing it; whether it fits is for the caller to decide, for instance with differenceOf.
std::string openResultsToRead(const std::string& path, const Layout& layout, Database& db,
                              RunInfo& info, int flags) {
  struct stat status {};
  if (!isFile(path, status)) return path + ": " + std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return path + " is no regular file";
  if (std::string error = checkHeader(path); !error.empty()) return error;
  if (std::string error = openDatabase(db, path, flags); !error.empty()) return error;
  return readInfo(db, layout, info);
}

std::string createResults(Database& db, const Layout& layout, const RunInfo& info) {
  // INTEGER PRIMARY KEY makes the number unique, which is what lets insertRows detect a trial
  // stored twice.
  std::string rows = "CREATE TABLE " + quoted(layout.rowsTable) + " (" +
                     quoted(layout.numberColumn) + " INTEGER PRIMARY KEY";
  for (const Column& column : layout.columns) {
    rows += ", " + quoted(column.name) + " " + typeName(column.type);
  }
  rows += ")";
  const std::string infoTable = "CREATE TABLE " + quoted(layout.infoTable) + " (" +
                                quoted(layout.fileColumn) +
                                " TEXT NOT NULL, program TEXT NOT NULL, network BLOB NOT NULL, "
                                "environment BLOB NOT NULL, " +
                                quoted(layout.rowsTable) + " INTEGER NOT NULL, shard TEXT)";
  // Both tables and the information row are made in one transaction, so a failure between them
  // does not leave one without the other. Each step runs only while error is empty.
  if (std::string error = execute(db, "BEGIN IMMEDIATE"); !error.empty()) return error;
  std::string error = execute(db, infoTable);
  if (error.empty()) error = execute(db, rows);
  Statement insert;
  if (error.empty()) {
    error = prepare(db,
                    "INSERT INTO " + quoted(layout.infoTable) + " (" + infoColumns(layout) +
                        ") VALUES (?, ?, ?, ?, ?, ?)",
                    insert);
  }
  if (error.empty()) {
    // SQLITE_STATIC makes SQLite use these bytes in place without a copy; info has to stay
    // unchanged until the step below is done.
    sqlite3_bind_text(insert.handle, 1, info.file.data(), int(info.file.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert.handle, 2, info.program.data(), int(info.program.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(insert.handle, 3, info.network.data(), int(info.network.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(insert.handle, 4, info.environment.data(), int(info.environment.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int64(insert.handle, 5, info.rows);
    // The whole run is stored as NULL, which textOf turns back into the empty string that
    // differenceOf expects.
    if (info.shard.empty()) {
      sqlite3_bind_null(insert.handle, 6);
    } else {
      sqlite3_bind_text(insert.handle, 6, info.shard.data(), int(info.shard.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(insert.handle) != SQLITE_DONE) error = failure(db);
  }
  if (error.empty()) return execute(db, "COMMIT");
  // The result is ignored on purpose of the return below: the caller gets the error that caused
  // the rollback.
  execute(db, "ROLLBACK");
  return error;
}

// Stores all the rows or none. Each row needs its number first, as an int64_t, and then a cell for
// each column of the layout in order.
std::string insertRows(Database& db, const Layout& layout,
                       const std::vector<std::vector<Cell>>& rows) {
  const std::vector<std::string> names = columnNames(layout);
  std::string places;
  // One placeholder per column, the number included: three names give "?, ?, ?".
  for (size_t i = 0; i < names.size(); ++i) places += i == 0 ? "?" : ", ?";
  Statement insert;
  if (std::string error = prepare(db,
                                  "INSERT INTO " + quoted(layout.rowsTable) + " (" +
                                      columnList(names) + ") VALUES (" + places + ")",
                                  insert);
      !error.empty()) {
    return error;
  }
  if (std::string error = execute(db, "BEGIN IMMEDIATE"); !error.empty()) return error;
  for (const std::vector<Cell>& row : rows) {
    bindCells(insert, row);
    const int result = sqlite3_step(insert.handle);
    if (result != SQLITE_DONE) {
      // The message is taken before the rollback, which would replace the connection's last error.
      std::string error = failure(db);
      // This is an extended code, which sqlite3_step returns only if extended result codes are on
      // for the connection; without them a duplicate gets SQLite's general message.
      if (result == SQLITE_CONSTRAINT_PRIMARYKEY) {
        error = db.path + ": " + layout.numberColumn + " " +
                std::to_string(std::get<int64_t>(row[0])) + " is in the database already";
      }
      finalize(insert);
      execute(db, "ROLLBACK");
      return error;
    }
    // A statement has to be reset before it can be bound again for the next row.
    sqlite3_reset(insert.handle);
  }
  return execute(db, "COMMIT");
}

// Gives the rows in ascending order of number, each with its number in cell 0. After an error,
// rows may hold those read so far, so use it only if the result is empty.
std::string readRows(Database& db, const Layout& layout, std::vector<std::vector<Cell>>& rows) {
  Statement select;
  if (std::string error = prepare(db,
                                  "SELECT " + columnList(columnNames(layout)) + " FROM " +
                                      quoted(layout.rowsTable) + " ORDER BY 1",
                                  select);
      !error.empty()) {
    return error;
  }
  rows.clear();
  const int count = sqlite3_column_count(select.handle);
  int result = SQLITE_ROW;
  while ((result = sqlite3_step(select.handle)) == SQLITE_ROW) {
    std::vector<Cell>& row = rows.emplace_back();
    for (int c = 0; c < count; ++c) row.push_back(cellOf(select, c));
  }
  return result == SQLITE_DONE ? "" : failure(db);
}

}  // namespace bugsweep
