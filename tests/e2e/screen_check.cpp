// Compares a screenshot of the simulator window with what the menu shows
// after the same keys in the headless backend.
// Usage: e2e_screen_check <screenshot.png> <keys>
// Exit status 0 when every pixel matches; otherwise 1, with the first
// differing pixel and the expected text rows on stderr.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "simulator/menu/session.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_screen_check <screenshot.png> <keys>\n");
    return 2;
  }
  std::vector<uint8_t> actual;
  std::string error;
  if (!platform::readPngRgb(argv[1], actual, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  platform::HeadlessBackend backend;
  auto platform = std::make_unique<platform::Platform>(backend);
  auto session = std::make_unique<bug::Session>(*platform);
  backend.typeText(argv[2]);
  try {
    bug::runMainMenu(*session);
  } catch (const platform::ScriptExhausted&) {
    // The keys are used up: the screen is what the screenshot shows.
  }
  auto expected = std::make_unique<platform::Frame>();
  platform::composeFrame(platform->screen, false, *expected);

  int x = 0;
  int y = 0;
  if (!platform::findDifferentPixel(actual, *expected, x, y)) return 0;
  std::fprintf(stderr, "pixel %d,%d (text column %d, row %d) differs; expected screen:\n", x, y,
               x / 8 + 1, y / 14 + 1);
  for (int row = 1; row <= platform::kTextRows; ++row)
    std::fprintf(stderr, "%2d|%s|\n", row, platform::rowText(platform->screen, row).c_str());
  return 1;
}
