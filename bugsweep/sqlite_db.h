// A thin hold on SQLite's C interface: a connection and a statement that close
// themselves, the steps that fail with a one-line message naming the
// database, and identifiers quoted for SQL. Values always travel as bound
// parameters, never inside the SQL text.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "metric_columns.h"

namespace bugsweep {

struct Database {
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  sqlite3* handle = nullptr;
  std::string path;  // for messages
};

struct Statement {
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  sqlite3_stmt* handle = nullptr;
};

// Opens path (flags as sqlite3_open_v2 takes them); "" or the message.
std::string openDatabase(Database& db, const std::string& path, int flags);
void closeDatabase(Database& db);
// Runs SQL without results; "" or the message.
std::string execute(Database& db, const std::string& sql);
std::string prepare(Database& db, const std::string& sql, Statement& statement);
void finalize(Statement& statement);
// The message of the connection's last failure: "PATH: reason".
std::string failure(Database& db);

// "name" with every quote doubled.
std::string quoted(const std::string& identifier);
// Binds cells to the parameters 1 .. n.
void bindCells(Statement& statement, const std::vector<Cell>& cells);
// The cell of a result column.
Cell cellOf(Statement& statement, int column);

}  // namespace bugsweep
