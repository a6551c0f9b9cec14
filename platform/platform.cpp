#include "platform/platform.h"

namespace platform {

namespace {

// How long one wait for input lasts before the backend gets control back
// (to blink the cursor, redraw after an expose); the wait itself ends as
// soon as a key arrives.
constexpr int kWaitSliceMs = 100;

void waitForKey(Platform& platform) {
  if (!platform.keys.empty()) return;
  platform.backend.present(platform.screen, true);
  while (platform.keys.empty()) platform.backend.pump(platform.keys, platform.screen, kWaitSliceMs);
}

}  // namespace

uint16_t readKey(Platform& platform) {
  waitForKey(platform);
  uint16_t key = platform.keys.front();
  platform.keys.pop_front();
  return key;
}

uint16_t testKey(Platform& platform) {
  if (platform.keys.empty()) {
    platform.backend.present(platform.screen, false);
    platform.backend.pump(platform.keys, platform.screen, 0);
  }
  return platform.keys.empty() ? 0 : platform.keys.front();
}

uint16_t waitKey(Platform& platform) {
  waitForKey(platform);
  return platform.keys.front();
}

void delay(Platform& platform, int milliseconds) {
  platform.backend.present(platform.screen, false);
  platform.backend.sleepMs(milliseconds);
}

int enterGraphicsMode(Platform& platform) {
  int result = platform.backend.graphicsResult();
  if (result != 0) return result;
  Screen& screen = platform.screen;
  screen.mode = Mode::graphics;
  for (auto& row : screen.pixels) {
    for (uint8_t& pixel : row) pixel = 0;
  }
  screen.graphics = GraphicsState{};
  return 0;
}

const char* graphicsErrorMessage(int code) {
  switch (code) {
    case 0:
      return "No error";
    case kGraphicsNotDetected:
      return "Graphics hardware not detected";
    default:
      return "Graphics system error";
  }
}

void leaveGraphicsMode(Platform& platform) {
  platform.screen.mode = Mode::text;
}

}  // namespace platform
