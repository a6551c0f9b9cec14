#include "platform/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

int finishStandardStreams(const char* program, int status) {
  errno = 0;
  const bool outputFailed = std::fflush(stdout) != 0 || std::ferror(stdout);
  if (outputFailed) {
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, std::strerror(error));
  }
  const bool errorsFailed = std::fflush(stderr) != 0 || std::ferror(stderr);
  if ((outputFailed || errorsFailed) && status == 0) return 1;
  return status;
}

}  // namespace platform
