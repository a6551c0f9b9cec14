/*
 * Works from the size fstat reports, so counting leaves the read position of the open file where
 * it was; a null file counts as 0.
 */
#include "playback/recording_length.h"

#include <sys/stat.h>

#include "simulator/files/recording_file.h"

namespace playback {

int64_t recordedFrameCount(std::FILE* file) {
  struct stat info;
  if (file == nullptr || ::fstat(fileno(file), &info) != 0) return 0;
  const int64_t frameBytes = static_cast<int64_t>(info.st_size) - bug::kRecordingHeaderSize;
  if (frameBytes <= 0) return 0;
  return frameBytes / bug::kRecordingFrameSize;
}

}  // namespace playback
