/*
 * Reaches a position by going back to a saved keyframe and showing frames forward from there.
 * startSeeker stores position 0, stepForward counts each shown frame and adds a keyframe when the
 * next multiple of the spacing is reached, and seekTo picks the keyframe, restores it and steps on
 * with stepForward. A keyframe holds the screen and the player's fields but no frames, so those
 * are read from the file again. startSeeker must run before the others, because they rely on the
 * list of keyframes not being empty.
 */
#include "playback/seek.h"

#include <algorithm>
#include <cstring>

#include "playback/playback_screen.h"
#include "playback/recording_length.h"
#include "simulator/run/run_screen.h"

namespace playback {

namespace {

using platform::Screen;

// The status-line rectangle of "+/", which the delay keys draw and clear.
constexpr int kSignLeft = kSpeedSignX;
// Right and bottom belong to the rectangle, hence the + 1 in the buffer sizes of restoreScreen.
constexpr int kSignRight = 282;
constexpr int kSignTop = bug::kStatusY;
constexpr int kSignBottom = 348;

PlayState captureState(const Player& player) {
  PlayState state;
  state.header = player.header;
  std::copy(std::begin(player.graphSpecs), std::end(player.graphSpecs), state.graphSpecs);
  std::copy(std::begin(player.shownRadius), std::end(player.shownRadius), state.shownRadius);
  std::copy(std::begin(player.patchNow), std::end(player.patchNow), state.patchNow);
  state.currentBlock = player.currentBlock;
  state.frameIndex = player.frameIndex;
  state.framesInBlock = player.framesInBlock;
  state.plotStep = player.plotStep;
  // These store counts are kept to check the group read again later; restoreState does not write
  // them back.
  state.filledBlocks = player.store.filledBlocks;
  state.framesRead = player.store.framesRead;
  std::copy(std::begin(player.store.blockFrames), std::end(player.store.blockFrames),
            state.blockFrames);
  return state;
}

// Leaves player.store alone: restoreFrames fills it from the file and then compares its counts
// with the keyframe's.
void restoreState(Player& player, const PlayState& state) {
  player.header = state.header;
  std::copy(std::begin(state.graphSpecs), std::end(state.graphSpecs), player.graphSpecs);
  std::copy(std::begin(state.shownRadius), std::end(state.shownRadius), player.shownRadius);
  std::copy(std::begin(state.patchNow), std::end(state.patchNow), player.patchNow);
  player.currentBlock = state.currentBlock;
  player.frameIndex = state.frameIndex;
  player.framesInBlock = state.framesInBlock;
  player.plotStep = state.plotStep;
}

// Compares counts only, since a keyframe keeps no frames to compare with.
bool sameStore(const FrameStore& store, const PlayState& state) {
  return store.filledBlocks == state.filledBlocks && store.framesRead == state.framesRead &&
         std::equal(std::begin(store.blockFrames), std::end(store.blockFrames),
                    std::begin(state.blockFrames));
}

// The screen of the keyframe, with the live "+/" rectangle.
void restoreScreen(Screen& screen, const Screen& saved) {
  // The rectangle is saved before the whole screen is overwritten and put back afterwards, row by
  // row because its rows are not adjacent in memory.
  uint8_t sign[kSignBottom - kSignTop + 1][kSignRight - kSignLeft + 1];
  for (int y = kSignTop; y <= kSignBottom; ++y) {
    std::memcpy(sign[y - kSignTop], &screen.pixels[y][kSignLeft], sizeof sign[0]);
  }
  screen = saved;
  for (int y = kSignTop; y <= kSignBottom; ++y) {
    std::memcpy(&screen.pixels[y][kSignLeft], sign[y - kSignTop], sizeof sign[0]);
  }
}

// Reloads the group of frames that holds the keyframe's next frame: groups
// fill the whole store, so the group's first frame follows from the
// position in the pass.
Stop restoreFrames(Player& player, const Seeker& seeker, const Keyframe& keyframe) {
  const int64_t groupFrames = int64_t{player.store.storeBlockCount} * kFramesPerBlock;
  // Positions go on counting over several passes, so the remainder gives the frame in the file.
  // With 1000 recorded frames and groups of 400, position 1950 gives next 950 and first 950 / 400
  // * 400 = 800.
  const int64_t next = seeker.recordingFrames > 0 ? keyframe.shown % seeker.recordingFrames : 0;
  const int64_t first = next / groupFrames * groupFrames;
  const long offset =
      static_cast<long>(bug::kRecordingHeaderSize + first * bug::kRecordingFrameSize);
  // The order counts: the file must be open and placed at the group before loadFrameGroup reads,
  // and the counts are compared only after it has filled the store.
  if (!player.file || std::fseek(player.file.get(), offset, SEEK_SET) != 0 ||
      loadFrameGroup(player.store, player.file.get()) == 0 ||
      !sameStore(player.store, keyframe.state)) {
    // The file changed since it was played: it cannot be played again.
    return {"File too short\n", kReopenFailedStatus};
  }
  return {};
}

void takeKeyframe(Seeker& seeker, const Screen& screen, const Player& player) {
  // With 64 keyframes at 0, 50, ... 3150, position 3200 doubles the spacing to 100 and leaves the
  // 32 at 0, 100, ... 3100. Position 0 survives each thinning, as 0 is a multiple of any spacing.
  if (seeker.keyframes.size() == kMaxKeyframes) {
    seeker.spacing *= 2;
    std::erase_if(seeker.keyframes,
                  [&](const Keyframe& k) { return k.shown % seeker.spacing != 0; });
  }
  // Tested again because thinning changes both the spacing and the last keyframe; in the example
  // above 3100 + 100 is 3200, so the keyframe is still due.
  if (seeker.shown != seeker.keyframes.back().shown + seeker.spacing) return;
  Keyframe keyframe;
  keyframe.shown = seeker.shown;
  keyframe.screen = std::make_unique<Screen>(screen);
  keyframe.state = captureState(player);
  seeker.keyframes.push_back(std::move(keyframe));
}

}  // namespace

void startSeeker(Seeker& seeker, const Screen& screen, const Player& player) {
  seeker = Seeker{};
  seeker.recordingFrames = recordedFrameCount(player.file.get());
  Keyframe start;
  start.screen = std::make_unique<Screen>(screen);
  start.state = captureState(player);
  seeker.keyframes.push_back(std::move(start));
}

Stop stepForward(Screen& screen, Player& player, Seeker& seeker) {
  Stop stop = showFrame(screen, player);
  // A frame that ends in a stop message is not counted, so shown keeps the last good position.
  if (!stop.message.empty()) return stop;
  ++seeker.shown;
  if (seeker.shown == seeker.keyframes.back().shown + seeker.spacing) {
    takeKeyframe(seeker, screen, player);
  }
  return {};
}

Stop seekTo(Screen& screen, Player& player, Seeker& seeker, int64_t position) {
  position = std::max<int64_t>(position, 0);
  // The latest keyframe at or before the position, unless the current
  // position is nearer.
  const auto after = std::upper_bound(seeker.keyframes.begin(), seeker.keyframes.end(), position,
                                      [](int64_t p, const Keyframe& k) { return p < k.shown; });
  // The keyframe at 0 and the limit on position guarantee that an earlier element exists. The
  // reference is not used once stepping begins, since stepForward may add to the vector and move
  // its elements.
  const Keyframe& keyframe = *std::prev(after);
  // From position 120, going to 130 just shows ten frames, while going to 110 restores keyframe
  // 100 and shows ten.
  if (position < seeker.shown || keyframe.shown > seeker.shown) {
    restoreScreen(screen, *keyframe.screen);
    restoreState(player, keyframe.state);
    // Set before the frames are loaded, so that the count matches the restored screen even if
    // loading fails.
    seeker.shown = keyframe.shown;
    if (Stop stop = restoreFrames(player, seeker, keyframe); !stop.message.empty()) return stop;
  }
  while (seeker.shown < position) {
    if (Stop stop = stepForward(screen, player, seeker); !stop.message.empty()) return stop;
  }
  return {};
}

int64_t frameInPass(const Seeker& seeker) {
  if (seeker.recordingFrames <= 0) return 0;
  return seeker.shown % seeker.recordingFrames;
}

int64_t positionInPass(const Seeker& seeker, int64_t frames) {
  // A length of at least 1 keeps the clamp's bounds in order for an empty recording. With 4000
  // frames and position 4123, 50 frames give 4050 and 9999 frames give 7999.
  const int64_t length = std::max<int64_t>(seeker.recordingFrames, 1);
  const int64_t passStart = seeker.shown - frameInPass(seeker);
  return passStart + std::clamp<int64_t>(frames, 0, length - 1);
}

}  // namespace playback
