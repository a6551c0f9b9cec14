#include "playback/playback_loop.h"

#include <cctype>
#include <string>

#include "platform/keys.h"
#include "playback/playback_screen.h"
#include "simulator/run/run_screen.h"

namespace playback {

namespace {

using platform::Platform;

constexpr int kTicksPerFrame = 4;

void showPace(Platform& platform, int16_t pace) {
  platform.backend.setTitle("playback - pace " + bug::paceName(pace));
}

// P: the recorded pace or none.
bool paceKey(Platform& platform, Player& player, uint8_t character) {
  if (character != 'P') return false;
  player.pace = player.pace == bug::kUnpaced ? bug::kRealTimePace : bug::kUnpaced;
  showPace(platform, player.pace);
  return true;
}

enum class Ending { space, esc, stop };

// Frames until Space or Esc, or until the file cannot be played again.
Ending playContinuously(Platform& platform, Player& player, Stop& stop) {
  bug::Pacer pacer;
  bug::restartPacer(pacer, platform.backend.nowMs());
  for (;;) {
    stop = showFrame(platform.screen, player);
    if (!stop.message.empty()) return Ending::stop;
    if (platform::testKey(platform) != 0) {
      const auto character =
          static_cast<uint8_t>(std::toupper(platform::characterCode(platform::readKey(platform))));
      if (character == platform::kEsc) return Ending::esc;
      if (character == platform::kSpace) return Ending::space;
      if (paceKey(platform, player, character)) {
        bug::restartPacer(pacer, platform.backend.nowMs());
      }
    }
    // A frame covers four ticks of the recorded run.
    int waitMs = 0;
    for (int tick = 0; tick < kTicksPerFrame; ++tick) {
      waitMs = bug::pacerTick(pacer, player.pace, platform.backend.nowMs());
    }
    if (waitMs > 0) platform::delay(platform, waitMs);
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
  showPace(platform, player.pace);
  for (;;) {
    const auto character =
        static_cast<uint8_t>(std::toupper(platform::characterCode(platform::readKey(platform))));
    if (character == 0) continue;
    Stop stop;
    switch (character) {
      case platform::kEsc:
        return {};
      case platform::kEnter:
        switch (playContinuously(platform, player, stop)) {
          case Ending::esc:
            return {};
          case Ending::stop:
            return stop;
          case Ending::space:
            break;
        }
        break;
      case platform::kSpace:
        stop = showFrame(screen, player);
        if (!stop.message.empty()) return stop;
        break;
      case '-':
        if (player.stepDelay >= kMaxStepDelay) break;
        player.stepDelay = static_cast<int16_t>(player.stepDelay + 2);
        if (player.stepDelay == 2) drawSpeedSign(screen);
        break;
      case '+':
        if (player.stepDelay == 0) break;
        player.stepDelay = static_cast<int16_t>(player.stepDelay - 2);
        if (player.stepDelay == 0) clearSpeedSign(screen);
        break;
      default:
        paceKey(platform, player, character);
        break;
    }
  }
}

}  // namespace playback
