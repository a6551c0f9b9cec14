/*
 * Answers --help and --version on standard output and tells the caller by its result whether it
 * did; only the first argument is looked at.
 */
#include "platform/program_info.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::string versionLine(const char* program) {
  return std::string(program) + " " + BUG_VERSION + "\n";
}

bool answersInfoOption(int argc, const char* const* argv, const char* program, const char* usage) {
  if (argc < 2) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::fputs(versionLine(program).c_str(), stdout);
    return true;
  }
  return false;
}

}  // namespace platform
