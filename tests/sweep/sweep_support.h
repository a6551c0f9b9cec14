// Helpers of the sweep tests: a scratch folder with the example walker's
// files, the programs run without a shell, and a database written out as
// text (its tables' definitions and every row in order, reals exactly) so
// that two databases compare as their contents.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/spawn_program.h"

namespace sweeptest {

namespace fs = std::filesystem;

using Result = bug::test::ProgramResult;
using bug::test::contents;
using bug::test::writeText;

// A scratch folder holding the example walker's files.
struct Scratch : bug::test::ScratchDir {
  Scratch() {
    for (const char* name : {"walker.nrn", "walker.env"}) {
      fs::copy_file(fs::path(EXAMPLES_BUILD_DIR) / name, dir / name);
    }
  }
  std::string write(const std::string& name, const std::string& text) const {
    writeText(dir / name, text);
    return file(name);
  }
};

// Starts program with the arguments, its output and errors into files;
// returns its process id.
inline pid_t start(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& out, const std::string& err) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  pid_t pid = -1;
  const int failed = bug::test::spawnProgram(words, out, err, pid);
  EXPECT_EQ(failed, 0) << program;
  return pid;
}

using bug::test::waitFor;

inline Result run(const std::string& program, const std::vector<std::string>& arguments) {
  const std::string out = fs::temp_directory_path() / ("bugsweep-out-" + std::to_string(getpid()));
  const std::string err = out + ".err";
  Result result;
  result.status = waitFor(start(program, arguments, out, err));
  result.out = contents(out);
  result.err = contents(err);
  fs::remove(out);
  fs::remove(err);
  return result;
}

inline std::string bugsweep() {
  return BUGSWEEP_PATH;
}
inline std::string bugrun() {
  return BUGRUN_PATH;
}

// The tables' definitions, then every table's rows ordered by their first
// column, reals as hexadecimal floating point (exact), blobs as hex.
inline std::string dumpDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open " + path;
  }
  std::string out;
  auto rows = [&](const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      out += "error: " + std::string(sqlite3_errmsg(db)) + "\n";
      return std::vector<std::vector<std::string>>{};
    }
    std::vector<std::vector<std::string>> found;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string>& row = found.emplace_back();
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        char text[64];
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_NULL:
            row.push_back("NULL");
            break;
          case SQLITE_INTEGER:
            row.push_back(std::to_string(sqlite3_column_int64(statement, c)));
            break;
          case SQLITE_FLOAT:
            std::snprintf(text, sizeof text, "%a", sqlite3_column_double(statement, c));
            row.push_back(text);
            break;
          case SQLITE_BLOB: {
            const auto* bytes =
                static_cast<const unsigned char*>(sqlite3_column_blob(statement, c));
            std::string hex = "x";
            for (int i = 0; i < sqlite3_column_bytes(statement, c); ++i) {
              std::snprintf(text, sizeof text, "%02x", bytes[i]);
              hex += text;
            }
            row.push_back(hex);
            break;
          }
          default:
            row.push_back(
                "'" +
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, c))) +
                "'");
        }
      }
    }
    sqlite3_finalize(statement);
    return found;
  };
  for (const auto& table :
       rows("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    out += table[1] + "\n";
    for (const auto& row :
         rows("SELECT * FROM \"" + table[0].substr(1, table[0].size() - 2) + "\" ORDER BY 1")) {
      for (const std::string& cell : row) out += cell + "|";
      out += "\n";
    }
  }
  sqlite3_close(db);
  return out;
}

// The number of rows of a table.
inline int64_t rowCount(const std::string& path, const std::string& table) {
  sqlite3* db = nullptr;
  int64_t count = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT count(*) FROM " + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      count = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return count;
}

}  // namespace sweeptest
