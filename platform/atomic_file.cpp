/*
 * Writes to a temporary file beside the target and gives it the final name only when it is
 * complete, so the old content stays in place until then. The calls run in order: begin, any
 * number of appends, then one of the two commits. AtomicFile carries the descriptor, the temporary
 * name and the last reason from call to call, and its destructor removes whatever was not
 * committed.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/write_all.h"

namespace platform {
namespace {

std::string failure(const std::string& path, const std::string& reason) {
  return "Cannot write " + path + ": " + reason;
}

// Keeps the bare reason in the file object as well as returning the full message.
std::string failure(AtomicFile& file, const std::string& path, const std::string& reason) {
  file.reason = reason;
  return failure(path, reason);
}

// "a.nrn" gives ".", "/a.nrn" gives "/" and "/tmp/a.nrn" gives "/tmp"; without the case for slash
// 0 the root would come out as an empty string.
std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file that writing path replaces: path itself, or the file its symbolic
// link names. Refuses a link that names nothing and anything not a regular
// file.
std::string resolveTarget(AtomicFile& file, const std::string& path) {
  if (path.empty()) {
    file.reason = "no file name given";
    return "Cannot write the file: no file name given";
  }
  struct stat info;
  file.target = path;
  // lstat looks at a link itself instead of following it. A missing path is no error, since the
  // file is then created.
  if (::lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? "" : failure(file, path, std::strerror(errno));
  }
  if (S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) {
      return failure(file, path,
                     std::string("a symbolic link to nothing (") + std::strerror(errno) + ")");
    }
    // Renaming onto the link would replace the link, so the target becomes the file behind it.
    file.target = resolved;
    if (::stat(file.target.c_str(), &info) != 0) return failure(file, path, std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode)) return failure(file, path, std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode)) return failure(file, path, "not a regular file");
  return "";
}

// Creates a new temporary file beside target; its name is tried with a few
// numbers so that a stale temporary file does not block the save.
int createTemporary(const std::string& target, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // O_EXCL makes open fail on an existing name, so no other file is overwritten. Only that
    // failure moves on to the next number; other errors return at once with errno set for the
    // caller.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Flushes and closes the temporary file; "" or the reason.
std::string closeTemporary(AtomicFile& file) {
  // An already closed file counts as success, which lets commitAtomicFileAsNew be called again
  // with another name.
  if (file.fd < 0) return "";
  const bool synced = ::fsync(file.fd) == 0;
  // Saved before close, which may overwrite errno; the first failure is the one reported.
  int error = errno;
  const bool closed = ::close(file.fd) == 0;
  if (synced && !closed) error = errno;
  // Reset even when close failed, so that discardAtomicFile does not close the same descriptor
  // twice.
  file.fd = -1;
  return synced && closed ? "" : std::strerror(error);
}

// Makes a rename or link durable; the file is complete either way.
void syncDirectoryOf(const std::string& path) {
  const int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  ::fsync(directory);
  ::close(directory);
}

}  // namespace

AtomicFile::~AtomicFile() {
  discardAtomicFile(*this);
}

std::string beginAtomicFile(AtomicFile& file, const std::string& path) {
  discardAtomicFile(file);
  file.path = path;
  file.reason.clear();
  if (std::string error = resolveTarget(file, path); !error.empty()) return error;
  file.fd = createTemporary(file.target, file.temporary);
  if (file.fd < 0) {
    const int error = errno;
    file.temporary.clear();
    return failure(file, path, std::strerror(error));
  }
  // Keep the permissions of the file being replaced.
  struct stat old;
  // For a new file stat fails, and the mode given by open and the umask stays.
  if (::stat(file.target.c_str(), &old) == 0) ::fchmod(file.fd, old.st_mode & 07777);
  return "";
}

std::string appendAtomicFile(AtomicFile& file, std::span<const uint8_t> bytes) {
  if (file.fd < 0) return failure(file, file.path, "the file is not open");
  if (writeAll(file.fd, bytes)) return "";
  // The message is built before discarding, whose close and unlink may change errno.
  const std::string error = failure(file, file.path, std::strerror(errno));
  discardAtomicFile(file);
  return error;
}

std::string commitAtomicFile(AtomicFile& file) {
  if (file.temporary.empty()) return failure(file, file.path, "the file is not open");
  std::string reason = closeTemporary(file);
  // The rename comes after the sync, so the final name is not given to data that has yet to reach
  // the disk.
  if (reason.empty() && ::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    reason = std::strerror(errno);
  }
  if (!reason.empty()) {
    discardAtomicFile(file);
    return failure(file, file.path, reason);
  }
  // Forgetting the name keeps the destructor from unlinking it later.
  file.temporary.clear();
  syncDirectoryOf(file.target);
  return "";
}

// False with an empty error means that name is already taken; the temporary file is then kept, so
// the caller can try another name. Any other failure discards it and sets error.
bool commitAtomicFileAsNew(AtomicFile& file, const std::string& name, std::string& error) {
  error.clear();
  std::string reason = file.temporary.empty() ? "the file is not open" : closeTemporary(file);
  if (reason.empty()) {
    // link fails on an existing name, where rename would replace that file.
    if (::link(file.temporary.c_str(), name.c_str()) != 0) {
      if (errno == EEXIST) return false;
      reason = std::strerror(errno);
    } else if (::unlink(file.temporary.c_str()) == 0) {
      file.temporary.clear();
      syncDirectoryOf(name);
      return true;
    } else {
      // Both names hold the file: the new name stays, only ours goes.
      reason = std::strerror(errno);
      ::unlink(name.c_str());
    }
  }
  discardAtomicFile(file);
  error = failure(file, name, reason);
  return false;
}

// Can be called repeatedly, since it resets what it releases; after a commit it finds nothing to
// remove.
void discardAtomicFile(AtomicFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
  file.temporary.clear();
}

std::string replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  AtomicFile file;
  // The early returns rely on the destructor to remove the temporary file.
  if (std::string error = beginAtomicFile(file, path); !error.empty()) return error;
  if (std::string error = appendAtomicFile(file, bytes); !error.empty()) return error;
  return commitAtomicFile(file);
}

}  // namespace platform
