// Opening and reading the files a program takes as input: regular files only,
// opened without blocking, read up to a size that the format can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Opens path for reading and returns the descriptor, or -1 with a one-line
// message naming the file and the reason. The open does not block (a FIFO
// without a writer would wait for ever); a FIFO, device or folder is then
// refused, and a regular file is read in the ordinary blocking way.
int openInputFile(const std::string& path, std::string& error);

// Reads at most maxBytes from the start of a regular file. Returns false with
// a one-line message in error when the file cannot be opened or read.
bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error);

// Reads a whole regular file; one longer than maxBytes is refused.
bool readWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error);

// The same opening as openInputFile, as a stdio stream for binary reading;
// null with the message in error.
std::FILE* openInputStream(const std::string& path, std::string& error);

}  // namespace platform
