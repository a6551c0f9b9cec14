// A file written as a stream of whole pieces that must survive a crash (a
// recording: its header, then groups of frames). Each piece is written to the
// file at once; when a write fails the file is cut back to the end of the
// last whole piece, so that it never ends inside one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace platform {

struct StreamFile {
  StreamFile() = default;
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;
  ~StreamFile();  // closes a file still open, without a word

  std::string path;
  int fd = -1;
  off_t wholeBytes = 0;  // the length of the whole pieces written
};

// Creates path, or empties an existing file of that name. "" or a one-line
// message that names the file and the reason.
std::string createStreamFile(StreamFile& file, const std::string& path);
// Writes one piece. On failure the file is cut back to its whole pieces
// (wholeBytes) and closed; the message names the file and the reason.
std::string appendPiece(StreamFile& file, std::span<const uint8_t> bytes);
// Flushes the file to the disk and closes it; "" or the reason.
std::string closeStreamFile(StreamFile& file);

}  // namespace platform
