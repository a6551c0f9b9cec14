/*
 * Wraps SQLite handles so that a Database or Statement releases its own on destruction and can be
 * used again, as openDatabase and prepare first let go of what it held. Failing calls are turned
 * into text by failure, which reads the connection's latest error and so must run before another
 * call on it.
 */
#include "sqlite_db.h"

namespace bugsweep {

Database::~Database() {
  closeDatabase(*this);
}

Statement::~Statement() {
  finalize(*this);
}

void finalize(Statement& statement) {
  sqlite3_finalize(statement.handle);
  statement.handle = nullptr;
}

std::string openDatabase(Database& db, const std::string& path, int flags) {
  closeDatabase(db);
  db.path = path;
  // SQLite usually hands out a handle even when opening fails; it holds the reason, so the message
  // is taken before the handle is closed.
  if (sqlite3_open_v2(path.c_str(), &db.handle, flags, nullptr) != SQLITE_OK) {
    std::string message = failure(db);
    closeDatabase(db);
    return message;
  }
  sqlite3_extended_result_codes(db.handle, 1);
  return "";
}

void closeDatabase(Database& db) {
  // The v2 close waits for statements still open, so a Database may be destroyed before its
  // Statements.
  if (db.handle) sqlite3_close_v2(db.handle);
  db.handle = nullptr;
}

std::string execute(Database& db, const std::string& sql) {
  return sqlite3_exec(db.handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? ""
                                                                                      : failure(db);
}

std::string prepare(Database& db, const std::string& sql, Statement& statement) {
  finalize(statement);
  return sqlite3_prepare_v2(db.handle, sql.c_str(), -1, &statement.handle, nullptr) == SQLITE_OK
             ? ""
             : failure(db);
}

std::string failure(Database& db) {
  const char* reason = db.handle ? sqlite3_errmsg(db.handle) : "out of memory";
  return db.path + ": " + reason;
}

std::string quoted(const std::string& identifier) {
  std::string out = "\"";
  for (char c : identifier) {
    // The name a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void bindCells(Statement& statement, const std::vector<Cell>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const int at = int(i) + 1;
    const Cell& cell = cells[i];
    if (const auto* whole = std::get_if<int64_t>(&cell)) {
      sqlite3_bind_int64(statement.handle, at, *whole);
    } else if (const auto* real = std::get_if<double>(&cell)) {
      sqlite3_bind_double(statement.handle, at, *real);
    } else if (const auto* text = std::get_if<std::string>(&cell)) {
      // SQLITE_TRANSIENT makes SQLite copy the text, so cells may go away before the statement is
      // stepped.
      sqlite3_bind_text(statement.handle, at, text->data(), int(text->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(statement.handle, at);
    }
  }
}

Cell cellOf(Statement& statement, int column) {
  switch (sqlite3_column_type(statement.handle, column)) {
    case SQLITE_INTEGER:
      return int64_t(sqlite3_column_int64(statement.handle, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement.handle, column);
    case SQLITE_NULL:
      return Cell();
    default: {
      // The text is fetched before its length, because fetching may convert the value and change
      // the byte count.
      const auto* text = sqlite3_column_text(statement.handle, column);
      return std::string(reinterpret_cast<const char*>(text),
                         size_t(sqlite3_column_bytes(statement.handle, column)));
    }
  }
}

}  // namespace bugsweep
