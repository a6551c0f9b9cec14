/*
 * Opens input files step by step and turns each failure into one message. openInputFile yields a
 * checked descriptor, on which readFileStart and openInputStream build; readWholeFile adds a
 * length check to readFileStart. The caller owns a returned descriptor or stream, while the
 * reading functions close their own.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string failure(const char* verb, const std::string& path, const std::string& reason) {
  return std::string("Cannot ") + verb + " " + path + ": " + reason;
}

// Reads up to limit bytes; false with errno set on a failed read.
bool readUpTo(int fd, size_t limit, std::vector<uint8_t>& bytes) {
  // The buffer has the full limit from the start, so a call's memory follows the limit, not the
  // file's size.
  bytes.assign(limit, 0);
  size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::read(fd, bytes.data() + done, limit - done);
    // A signal may interrupt the read before any data arrives; that is no failure, so the read is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return true;
}

}  // namespace

int openInputFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = failure("open", path, std::strerror(errno));
    return -1;
  }
  struct stat info;
  // Testing the open descriptor instead of the path ensures that the file tested is the one read,
  // even if the name changes meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = failure("open", path, "not a regular file");
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // The message is built before close, which may change errno.
    error = failure("open", path, std::strerror(errno));
    ::close(fd);
    return -1;
  }
  return fd;
}

bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error) {
  const int fd = openInputFile(path, error);
  if (fd < 0) return false;
  const bool read = readUpTo(fd, maxBytes, bytes);
  if (!read) error = failure("read", path, std::strerror(errno));
  ::close(fd);
  return read;
}

bool readWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error) {
  // One byte more than allowed tells a file that is too long.
  if (!readFileStart(path, maxBytes + 1, bytes, error)) return false;
  // With maxBytes 100, a file of 100 bytes passes; a longer one yields 101 and is refused.
  if (bytes.size() <= maxBytes) return true;
  bytes.clear();
  error = failure("read", path, "longer than " + std::to_string(maxBytes) + " bytes");
  return false;
}

std::FILE* openInputStream(const std::string& path, std::string& error) {
  const int fd = openInputFile(path, error);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "rb");
  // fdopen takes over the descriptor only on success, so a failure must close it here.
  if (!stream) {
    error = failure("open", path, std::strerror(errno));
    ::close(fd);
  }
  return stream;
}

}  // namespace platform
