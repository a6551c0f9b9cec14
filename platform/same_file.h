// Whether two paths name one file, so that an output that would overwrite an
// input, or two outputs that would overwrite each other, are refused before
// anything is written.
#pragma once

#include <string>

namespace platform {

// True when both paths name the same existing file (links and other names
// included), or, where a file does not exist yet, the same place.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace platform
