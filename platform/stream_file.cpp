/*
 * A StreamFile carries the descriptor and the length of its whole pieces from createStreamFile
 * through each appendPiece to closeStreamFile. A failed piece leaves the descriptor at -1: later
 * appends are refused and closing returns "", so the caller must keep the first message.
 */
#include "platform/stream_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/write_all.h"

namespace platform {

StreamFile::~StreamFile() {
  if (fd >= 0) ::close(fd);
}

std::string createStreamFile(StreamFile& file, const std::string& path) {
  if (file.fd >= 0) ::close(file.fd);
  file.path = path;
  file.wholeBytes = 0;
  file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.fd < 0) return "Cannot create " + path + ": " + std::strerror(errno);
  return "";
}

std::string appendPiece(StreamFile& file, std::span<const uint8_t> bytes) {
  if (file.fd < 0) return "Cannot write " + file.path + ": the file is not open";
  if (writeAll(file.fd, bytes)) {
    file.wholeBytes += static_cast<off_t>(bytes.size());
    return "";
  }
  // The message is built first because fstat and ftruncate can overwrite errno.
  std::string message = "Cannot write " + file.path + ": " + std::strerror(errno);
  // A device or a pipe cannot be cut; a regular file must not end in a torn
  // piece.
  struct stat info;
  if (::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // With 200 whole bytes and 30 of a torn piece, the file shrinks from 230 to 200.
    if (::ftruncate(file.fd, file.wholeBytes) != 0) {
      message += "; and cannot cut it back: " + std::string(std::strerror(errno));
    }
  }
  ::close(file.fd);
  file.fd = -1;
  return message;
}

std::string closeStreamFile(StreamFile& file) {
  if (file.fd < 0) return "";
  struct stat info;
  const bool regular = ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode);
  const bool synced = !regular || ::fsync(file.fd) == 0;
  // Keeps the reason of a failed fsync before close can change it.
  int error = errno;
  const bool closed = ::close(file.fd) == 0;
  if (synced && !closed) error = errno;
  file.fd = -1;
  if (synced && closed) return "";
  return "Cannot write " + file.path + ": " + std::strerror(error);
}

}  // namespace platform
