// What every program answers to --help and --version: its usage, or its name
// and the project's version, on standard output.
#pragma once

#include <string>

namespace platform {

// "NAME VERSION\n".
std::string versionLine(const char* program);
// True when the first argument is --help or --version: the usage or the
// version line has then been printed on standard output.
bool answersInfoOption(int argc, const char* const* argv, const char* program, const char* usage);

}  // namespace platform
