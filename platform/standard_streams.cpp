/*
 * Output is flushed with each write, so a failure shows at once, and a last flush of both streams
 * decides the exit status.
 */
#include "platform/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

std::string outputFailure(int error) {
  // errno can still be 0 when only the stream's error flag tells of an earlier failure; EIO then
  // gives the message a reason.
  return std::string("cannot write standard output: ") + std::strerror(error != 0 ? error : EIO);
}

}  // namespace

bool writeStandardOutput(std::string_view text, std::string& error) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return true;
  }
  error = outputFailure(errno);
  return false;
}

int finishStandardStreams(const char* program, int status) {
  errno = 0;
  const bool outputFailed = std::fflush(stdout) != 0 || std::ferror(stdout);
  const int error = errno;
  if (outputFailed && status == 0) {
    std::fprintf(stderr, "%s: %s\n", program, outputFailure(error).c_str());
  }
  const bool errorsFailed = std::fflush(stderr) != 0 || std::ferror(stderr);
  if ((outputFailed || errorsFailed) && status == 0) return 1;
  return status;
}

}  // namespace platform
