// Running a program as a user does, through the shell, for the tests of the
// programs: its exit status, standard output and standard error.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bug::test {

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the shell command line with standard input from /dev/null and its
// standard output and errors into the files out and err, which stay; the
// exit status is -1 for a shell that did not exit.
inline ProgramResult runCommand(const std::string& command, const std::filesystem::path& out,
                                const std::filesystem::path& err) {
  const std::string line =
      "(" + command + ") </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
}

}  // namespace bug::test
