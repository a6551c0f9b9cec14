// Whole files written atomically: the bytes go to a temporary file beside the
// target, which is flushed to the disk and renamed over the target only when
// it is complete, so that readers see either the old file or the whole new
// one, and a failure leaves the old file as it was and no temporary file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// A whole file being written. The target is the path, or the file a symbolic
// link at the path names (the link stays). An uncommitted file's temporary
// file is removed when the AtomicFile goes away.
struct AtomicFile {
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  std::string path;       // as given, for messages
  std::string target;     // the file replaced on commit
  std::string temporary;  // while open or closed but not committed
  int fd = -1;
  std::string reason;  // of the last failure, without the file name
};

// Checks the target and creates the temporary file, before anything is
// written. A target that exists and is not a regular file (a folder, a
// device, a FIFO) is refused. Returns "" or a one-line message that names
// the file and the reason.
std::string beginAtomicFile(AtomicFile& file, const std::string& path);
std::string appendAtomicFile(AtomicFile& file, std::span<const uint8_t> bytes);
// Flushes, closes and renames the temporary file over the target (keeping
// the target's permissions). On failure the temporary file is removed.
std::string commitAtomicFile(AtomicFile& file);
// Flushes and closes the temporary file and gives it the name only when no
// file of that name exists. Returns false with error empty when the name is
// taken (the file stays ready for another name), false with a message on any
// other failure (the temporary file is then removed), true when done.
bool commitAtomicFileAsNew(AtomicFile& file, const std::string& name, std::string& error);
// Removes the temporary file; the target is left as it was.
void discardAtomicFile(AtomicFile& file);

// All of the above for bytes at hand.
std::string replaceFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
