// Running the programs as a user does, in a scratch folder, for the tests of
// their outputs: the status, standard output and standard error of a shell
// command, and the files the folder holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace outputs {

namespace fs = std::filesystem;

using Result = bug::test::ProgramResult;
using bug::test::contents;
using bug::test::writeText;

// A folder of its own for each test, removed afterwards.
struct Scratch : bug::test::ScratchDir {
  // Runs command in the folder (standard input from /dev/null); its output
  // and errors are kept apart from the folder's files.
  Result run(const std::string& command) const {
    const fs::path out = dir.string() + ".out", err = dir.string() + ".err";
    const Result result =
        bug::test::runCommand("cd '" + dir.string() + "' && (" + command + ")", out, err);
    fs::remove(out);
    fs::remove(err);
    return result;
  }
  // Names in the folder (and in its sub-folders) that look like temporary files.
  std::vector<std::string> temporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    return names;
  }
};

// The programs, built beside the tests.
inline std::string program(const char* name) {
  return std::string(PROGRAM_DIR) + "/" + name;
}

// Whether a file holds a recording's header and whole groups of 10 frames
// only (or nothing at all).
inline bool holdsWholeGroups(const fs::path& path) {
  const auto size = static_cast<long>(fs::file_size(path));
  return size == 0 || (size >= 125 && (size - 125) % 860 == 0);
}

}  // namespace outputs
