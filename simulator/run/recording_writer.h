// Writing a recording during a run: the open file, the buffer of 10 frames
// and the rules that fill and flush it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/stream_file.h"
#include "simulator/core/trial.h"
#include "simulator/files/recording_file.h"
#include "simulator/run/bug_drawing.h"

namespace bug {

// The recording being written. The file is closed when the recording is
// stopped or the owner goes away (also when a closed window unwinds a run);
// the frames of an incomplete group are never written. The header and each
// group of 10 frames reach the file as soon as they are complete, so that
// the file holds whole groups after a crash; a write that fails cuts the
// file back to its last whole group.
struct Recording {
  std::unique_ptr<platform::StreamFile> file;  // null when no file is open
  RecordingFrame frameBuffer[kFramesPerGroup]{};
  int frameIndex = 0;
  int groupsWritten = 0;
  std::string problem;  // the last failure, naming the file and the reason; "" for none
};

// The path, '/', and "ns%d.sav"; the bare name when the path is empty.
std::string recordingFileName(const std::string& recordingPath, int number);
// Closes any open file, then creates fileName for writing; false (with
// problem set) when that fails.
bool createRecording(Recording& recording, const std::string& fileName);
// Closes the file; false (with problem set) when its last bytes could not be
// flushed to the disk.
bool closeRecording(Recording& recording);
// Header: magic, version, the arena as drawn now and the five plot slots, in
// one write. False (with problem set, the file emptied and closed) when it
// fails.
bool writeRecordingHeader(Recording& recording, const Trial& trial);
// Starts filling the buffer at frame 0 with both flag bytes of every frame clear.
void resetFrameBuffer(Recording& recording);
inline RecordingFrame& currentFrame(Recording& recording) {
  return recording.frameBuffer[recording.frameIndex];
}

// A value stored in a signed byte: one that does not fit is clamped to
// -128..127, so a reader gets the nearest point instead of a wrapped one.
int8_t clampToByte(int value);
// Energy, foot and mouth flags, reference point and figure offsets.
void recordFigure(RecordingFrame& frame, const BugFigure& figure, const BugState& b, float energy);
// Iext label fields, then the next frame; every 10th frame writes the buffer.
// Returns 1 when that write fails: the file is then cut back to its whole
// groups and closed, and problem says so.
int16_t completeFrame(Recording& recording, const RunSettings& settings, bool& iextChanged);

}  // namespace bug
