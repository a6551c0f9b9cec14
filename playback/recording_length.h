// The number of whole frames in an open recording file, from its size.
#pragma once

#include <cstdint>
#include <cstdio>

namespace playback {

// Frames of 86 bytes after the 125-byte header; an incomplete frame at the
// end is not counted (as the frame reader ignores it). 0 when the size
// cannot be read.
int64_t recordedFrameCount(std::FILE* file);

}  // namespace playback
