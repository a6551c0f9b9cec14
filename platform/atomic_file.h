// Reading the start of a file, and atomic replacement of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Reads at most maxBytes from the start of a regular file. Returns false with
// a one-line message in error when the file cannot be opened or read, or is
// not a regular file (a device or a pipe could block or never end).
bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error);

// Writes the bytes to a temporary file beside path, flushes it to the disk and
// renames it over path, so that readers see either the old file or the whole
// new one. Returns an empty string on success; otherwise a one-line message,
// with any earlier file at path left as it was and no temporary file left.
std::string replaceFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
