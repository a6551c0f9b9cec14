/*
 * Calls write again from the first byte not yet taken until none is left.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      // A return of 0 sets no errno, and trying again could loop forever.
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform
