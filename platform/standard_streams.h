// The end of a command-line program: what it wrote to standard output and
// standard error must have arrived, or the program fails.
#pragma once

namespace platform {

// Flushes standard output and standard error. When a write or flush on
// either failed, says so on standard error (while it works) and returns 1
// unless status already tells a failure; otherwise returns status.
int finishStandardStreams(const char* program, int status);

}  // namespace platform
