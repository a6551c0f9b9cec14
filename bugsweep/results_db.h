// The database of a sweep or an evolution (SQLite): one table of what was
// run (the run file's text, the program and its version, the network and
// environment files as they were read, the number of rows when complete and
// the shard) and one table with a row per trial. Written in WAL mode, a
// transaction per batch of rows, so a sweep that is killed keeps every batch
// it finished and goes on from there when started again. The connection
// holds the database alone while it is open (exclusive locking, which also
// keeps WAL working on a network file system): a second writer is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "metric_columns.h"
#include "sqlite_db.h"

namespace bugsweep {

// What a database holds: the names of its two tables and the columns of the
// rows after the row number.
struct Layout {
  std::string infoTable;     // "sweep" or "evolution"
  std::string fileColumn;    // "sweep_file" or "evolution_file"
  std::string rowsTable;     // "trials" or "individuals"
  std::string numberColumn;  // "trial" or "individual", the primary key
  std::vector<Column> columns;
};

// The one row of the info table.
struct RunInfo {
  std::string file;  // the text of the sweep or evolution file
  std::string program;
  std::vector<uint8_t> network;
  std::vector<uint8_t> environment;
  int64_t rows = 0;   // the rows of the whole run (all shards)
  std::string shard;  // "K/N", empty for the whole run
};

// Opens the database at path for a run: creates it when there is no file (or
// an empty one), or takes up an earlier run's database when its info equals
// expected, setting done to its row numbers. Anything else is refused before
// a byte is written: a file that is no SQLite database, one of another run,
// another program version, other input files or another shard. "" or the
// message.
std::string openResults(const std::string& path, const Layout& layout, const RunInfo& expected,
                        Database& db, std::vector<int64_t>& done);
// Opens an existing database of bugsweep's (flags as sqlite3_open_v2 takes
// them) and reads its info row; "" or the message.
std::string openResultsToRead(const std::string& path, const Layout& layout, Database& db,
                              RunInfo& info, int flags = SQLITE_OPEN_READONLY);
// Whether the table of rows has the layout's columns; "" or the message.
std::string checkRowColumns(Database& db, const Layout& layout);
// Creates the tables in an empty database and writes the info row.
std::string createResults(Database& db, const Layout& layout, const RunInfo& info);

// Adds rows (the number, then the layout's columns) in one transaction.
std::string insertRows(Database& db, const Layout& layout,
                       const std::vector<std::vector<Cell>>& rows);
// Reads every row in number order (the number, then the layout's columns).
std::string readRows(Database& db, const Layout& layout, std::vector<std::vector<Cell>>& rows);

// The info rows differ in a way that keeps the database from taking up the
// run: the reason, or "".
std::string differenceOf(const RunInfo& stored, const RunInfo& expected, const Layout& layout);

}  // namespace bugsweep
