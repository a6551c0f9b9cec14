// Compares a screenshot of the playback window with what the playback shows
// after the same keys in the headless backend.
// Usage: playback_screen_check <screenshot.png> <recording> <keys>
// Exit status 0 when every pixel matches; otherwise 1 with the first
// differing pixel on stderr.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "playback/playback_loop.h"
#include "playback/player.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: playback_screen_check <screenshot.png> <recording> <keys>\n");
    return 2;
  }
  std::vector<uint8_t> actual;
  std::string error;
  if (!platform::readPngRgb(argv[1], actual, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  auto player = std::make_unique<playback::Player>();
  const char* arguments[] = {"playback", argv[2]};
  const std::string message = playback::preparePlayback(*player, 2, arguments);
  if (!message.empty()) {
    std::fprintf(stderr, "%s", message.c_str());
    return 1;
  }
  platform::HeadlessBackend backend;
  auto platform = std::make_unique<platform::Platform>(backend);
  backend.typeText(argv[3]);
  try {
    playback::runPlayback(*platform, *player);
  } catch (const platform::ScriptExhausted&) {
    // The keys are used up: the screen is what the screenshot shows.
  }
  auto expected = std::make_unique<platform::Frame>();
  platform::composeFrame(platform->screen, false, *expected);
  int x = 0;
  int y = 0;
  if (!platform::findDifferentPixel(actual, *expected, x, y)) return 0;
  std::fprintf(stderr, "pixel %d,%d differs, expected colour %d\n", x, y, expected->pixels[y][x]);
  return 1;
}
