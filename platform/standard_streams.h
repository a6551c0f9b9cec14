// The end of a command-line program: what it wrote to standard output and
// standard error must have arrived, or the program fails.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes text to standard output and flushes it; false with the reason in
// error ("cannot write standard output: ...") when that fails.
bool writeStandardOutput(std::string_view text, std::string& error);
// Flushes standard output and standard error. When a write or flush on
// either failed and status tells success, says so on standard error (while
// it works) and returns 1; otherwise returns status.
int finishStandardStreams(const char* program, int status);

}  // namespace platform
