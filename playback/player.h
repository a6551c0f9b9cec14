// The playback of one recording file: its state, the start before the
// graphics mode, the drawing of the start screen, and showing one frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/screen.h"
#include "playback/frame_store.h"
#include "playback/recording_header.h"
#include "simulator/run/pace.h"

namespace playback {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Player {
  FrameStore store;
  std::unique_ptr<std::FILE, FileCloser> file;
  std::string fileName;   // as given, for reopening at the end
  std::string openError;  // why the file did not open: file name and reason
  std::string fileNumberText;
  RecordingHeader header;
  bug::GraphSpec graphSpecs[bug::kGraphSlots]{};  // the recorded slots
  int16_t shownRadius[3] = {};                    // patch radius as last drawn
  int16_t patchNow[3] = {};                       // patch radius now
  int16_t currentBlock = 0;
  int16_t frameIndex = 0;
  int16_t framesInBlock = 0;
  int16_t plotStep = 0;   // frames shown in the current plot sweep, 0..50
  int16_t stepDelay = 0;  // ms after each frame of continuous playback
  int16_t pace = bug::kRealTimePace;
};

// Why the playback cannot go on (empty when it can) and the exit status.
struct Stop {
  std::string message;
  int status = 0;
};

// The start up to the graphics mode: argument, frame store, file, header,
// first group of frames. Returns the message to print on standard output
// before ending with kStartFailedStatus, or an empty text when the playback
// can start. The file is opened only when it is a regular file, without
// blocking on a FIFO.
// maxBlocks limits the frame store (see allocateFrameStore).
std::string preparePlayback(Player& player, int argc, const char* const* argv,
                            int maxBlocks = kAllocatedBlocks);

// Draws the start screen on a screen in graphics mode: run screen, patches,
// the first frame's bug; leaves the whole screen as viewport, clipping off.
void drawPlaybackStart(platform::Screen& screen, Player& player);

bug::RecordingFrame currentFrame(const Player& player);

// Shows the current frame and moves to the next one, loading the next group
// or starting again at the end. When the file cannot be played again the
// result says why.
Stop showFrame(platform::Screen& screen, Player& player);

// Exit status when the file cannot be played: its messages at the start.
inline constexpr int kStartFailedStatus = 1;
// Exit status when the file can no longer be read for starting again.
inline constexpr int kReopenFailedStatus = 2;

}  // namespace playback
