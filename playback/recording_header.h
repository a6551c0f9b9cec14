// Reading the recording file's header: the check of magic and version, then
// the arena as drawn and the five plot slots.
#pragma once

#include <cstdio>

#include "simulator/core/run_settings.h"
#include "simulator/files/recording_file.h"

namespace playback {

struct RecordingHeader {
  bug::RecordingWorld world{};
  bug::RecordedGraph graphs[bug::kGraphSlots]{};
};

// Reads the two int16 at the start; true when they are the magic number and
// version 1 (false also for a file shorter than 4 bytes).
bool readRecordingMagic(std::FILE* file);
// Reads the world and graph records. A short file leaves the fields it does
// not reach as they were.
void readRecordingRecords(std::FILE* file, RecordingHeader& header);
// The recorded slots as plot slots for the run screen's plot drawing.
void recordedGraphSpecs(const RecordingHeader& header,
                        bug::GraphSpec (&graphSlots)[bug::kGraphSlots]);

}  // namespace playback
