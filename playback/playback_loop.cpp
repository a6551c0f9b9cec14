/*
 * Runs the playback as two nested key loops. runPlayback draws the start screen, sets up the
 * seeker and then handles one key at a time, offering each to the seek keys first. Enter hands
 * over to playContinuously, which shows frame after frame and only polls for keys. Both advance
 * through stepForward and share the pace and the delay kept in the Player. A Stop with a message
 * ends the playback from either loop.
 */
#include "playback/playback_loop.h"

#include <cctype>
#include <string>

#include "platform/keys.h"
#include "playback/playback_screen.h"
#include "playback/seek.h"
#include "playback/seek_keys.h"
#include "simulator/run/run_screen.h"

namespace playback {

namespace {

using platform::Platform;

constexpr int kTicksPerFrame = 4;
// During continuous playback the title follows at most this often.
constexpr uint64_t kTitleIntervalMs = 100;

// P: the recorded pace or none.
bool paceKey(Platform& platform, Player& player, const Seeker& seeker, uint8_t character) {
  // Both callers pass the character in upper case, so p and P work alike.
  if (character != 'P') return false;
  player.pace = player.pace == bug::kUnpaced ? bug::kRealTimePace : bug::kUnpaced;
  showPlaybackTitle(platform, player, seeker);
  return true;
}

enum class Ending { space, esc, stop };

// Frames until Space or Esc, or until the file cannot be played again.
Ending playContinuously(Platform& platform, Player& player, Seeker& seeker, Stop& stop) {
  bug::Pacer pacer;
  bug::restartPacer(pacer, platform.backend.nowMs());
  uint64_t titleMs = platform.backend.nowMs();
  for (;;) {
    stop = stepForward(platform.screen, player, seeker);
    if (!stop.message.empty()) return Ending::stop;
    if (platform.backend.nowMs() - titleMs >= kTitleIntervalMs) {
      titleMs = platform.backend.nowMs();
      showPlaybackTitle(platform, player, seeker);
    }
    // A key is read only when one is waiting, so the frames go on without one. The seek keys, -
    // and + are read and dropped here.
    if (platform::testKey(platform) != 0) {
      const auto character =
          static_cast<uint8_t>(std::toupper(platform::characterCode(platform::readKey(platform))));
      if (character == platform::kEsc) return Ending::esc;
      if (character == platform::kSpace) return Ending::space;
      if (paceKey(platform, player, seeker, character)) {
        // Time is counted anew from the switch, so that the frames shown before it do not affect
        // the new pace.
        bug::restartPacer(pacer, platform.backend.nowMs());
      }
    }
    // A frame covers four ticks of the recorded run.
    int waitMs = 0;
    // Each call counts one tick; only the wait returned by the last one is used.
    for (int tick = 0; tick < kTicksPerFrame; ++tick) {
      waitMs = bug::pacerTick(pacer, player.pace, platform.backend.nowMs());
    }
    if (waitMs > 0) platform::delay(platform, waitMs);
    // At the recorded pace a delay of 6 ms makes 20 + 6 = 26 ms per frame.
    if (player.stepDelay > 0) {
      platform::delay(platform, player.stepDelay);
      // The delay comes on top of the pace.
      pacer.startMs += static_cast<uint64_t>(player.stepDelay);
    }
  }
}

}  // namespace

Stop runPlayback(Platform& platform, Player& player) {
  bug::startGraphics(platform);
  platform::Screen& screen = platform.screen;
  drawPlaybackStart(screen, player);
  Seeker seeker;
  startSeeker(seeker, screen, player);
  showPlaybackTitle(platform, player, seeker);
  for (;;) {
    const uint16_t key = platform::readKey(platform);
    Stop stop;
    if (handleSeekKey(platform, player, seeker, key, stop)) {
      if (!stop.message.empty()) return stop;
      continue;
    }
    const auto character = static_cast<uint8_t>(std::toupper(platform::characterCode(key)));
    // A key without a character that is no seek key does nothing.
    if (character == 0) continue;
    switch (character) {
      case platform::kEsc:
        return {};
      case platform::kEnter:
        switch (playContinuously(platform, player, seeker, stop)) {
          case Ending::esc:
            return {};
          case Ending::stop:
            return stop;
          case Ending::space:
            showPlaybackTitle(platform, player, seeker);
            break;
        }
        break;
      case platform::kSpace:
        stop = stepForward(screen, player, seeker);
        if (!stop.message.empty()) return stop;
        showPlaybackTitle(platform, player, seeker);
        break;
      case '-':
        // The delay starts at 0 and moves in steps of 2, so the largest addition is 32764 + 2 =
        // 32766, which still fits an int16_t.
        if (player.stepDelay >= kMaxStepDelay) break;
        player.stepDelay = static_cast<int16_t>(player.stepDelay + 2);
        // Drawn only on the step from 0 to 2 and cleared only on the step from 2 to 0.
        if (player.stepDelay == 2) drawSpeedSign(screen);
        break;
      case '+':
        if (player.stepDelay == 0) break;
        player.stepDelay = static_cast<int16_t>(player.stepDelay - 2);
        if (player.stepDelay == 0) clearSpeedSign(screen);
        break;
      default:
        paceKey(platform, player, seeker, character);
        break;
    }
  }
}

}  // namespace playback
