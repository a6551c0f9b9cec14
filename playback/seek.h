// Seeking in the playback. What the playback's screen shows depends on every
// frame shown before (the points of the plot sweep, the patch circles, the
// traces that erased figures leave on blocks), so a position is reached by
// showing frames from an earlier position exactly as forward play does.
// Keyframes, copies of the screen and of the player's state taken while
// frames are shown, give the earlier positions: a seek shows at most one
// keyframe spacing of frames.
//
// A position is the number of frames shown since the start screen; it goes
// on counting when the playback starts again after the last frame, so the
// screen of any position is the one that as many Space presses show.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/screen.h"
#include "playback/player.h"

namespace playback {

// The player's fields that change while frames are shown.
struct PlayState {
  RecordingHeader header;
  bug::GraphSpec graphSpecs[bug::kGraphSlots]{};
  int16_t shownRadius[3] = {};
  int16_t patchNow[3] = {};
  int16_t currentBlock = 0;
  int16_t frameIndex = 0;
  int16_t framesInBlock = 0;
  int16_t plotStep = 0;
  int16_t filledBlocks = 0;
  int16_t framesRead = 0;
  int16_t blockFrames[kMaxStoreBlocks] = {};
};

struct Keyframe {
  int64_t shown = 0;
  std::unique_ptr<platform::Screen> screen;
  PlayState state;
};

// Keyframes every kFirstSpacing frames; when kMaxKeyframes are held, every
// second one is dropped and the spacing doubles, so a long recording keeps
// at most kMaxKeyframes screens.
inline constexpr int64_t kFirstSpacing = 50;
inline constexpr size_t kMaxKeyframes = 64;

struct Seeker {
  int64_t shown = 0;            // the position: frames shown since the start screen
  int64_t recordingFrames = 0;  // frames in one pass through the file
  int64_t spacing = kFirstSpacing;
  std::vector<Keyframe> keyframes;  // positions 0, spacing, 2 spacing, ...
};

// After the start screen is drawn: position 0, its keyframe, the length of
// the recording.
void startSeeker(Seeker& seeker, const platform::Screen& screen, const Player& player);
// Shows one frame as Space does and counts it.
Stop stepForward(platform::Screen& screen, Player& player, Seeker& seeker);
// Brings the screen and the player to the position (0 or more). The
// rectangle of "+/" on the status line keeps what it shows, since it
// belongs to the delay, not to a frame.
Stop seekTo(platform::Screen& screen, Player& player, Seeker& seeker, int64_t position);

// Frames shown in the current pass, 0..recordingFrames - 1: 0 on the start
// screen and right after the playback started again (the next Space shows
// the first frame).
int64_t frameInPass(const Seeker& seeker);
// The position of the same pass with the given frames shown (limited to
// the last position of the pass, after which the playback starts again).
int64_t positionInPass(const Seeker& seeker, int64_t frames);

}  // namespace playback
