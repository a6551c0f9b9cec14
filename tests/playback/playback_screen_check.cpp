// Compares a screenshot of the playback window with what the playback shows
// after the same keys in the headless backend.
// Usage: playback_screen_check <screenshot.png> <recording> <keys>
// The keys are characters, and {Left}, {Right}, {Up}, {Down}, {PgUp},
// {PgDn}, {Home}, {End}, {Enter}, {Esc} for the keys of those names.
// Exit status 0 when every pixel matches; otherwise 1 with the first
// differing pixel on stderr.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/png_file.h"
#include "playback/playback_loop.h"
#include "playback/player.h"

namespace {

// Pushes the keys of the script; false for an unknown {name}.
bool pushKeys(platform::HeadlessBackend& backend, const std::string& keys) {
  const std::map<std::string, uint16_t> named = {
      {"Left", platform::kKeyLeft},   {"Right", platform::kKeyRight},
      {"Up", platform::kKeyUp},       {"Down", platform::kKeyDown},
      {"PgUp", platform::kKeyPageUp}, {"PgDn", platform::kKeyPageDown},
      {"Home", platform::kKeyHome},   {"End", platform::kKeyEnd},
      {"Enter", platform::kKeyEnter}, {"Esc", platform::kKeyEsc}};
  for (size_t i = 0; i < keys.size(); ++i) {
    const size_t close = keys.find('}', i);
    if (keys[i] != '{' || close == std::string::npos) {
      backend.typeText(std::string(1, keys[i]));
      continue;
    }
    const auto key = named.find(keys.substr(i + 1, close - i - 1));
    if (key == named.end()) return false;
    backend.pushKey(key->second);
    i = close;
  }
  return true;
}

}  // namespace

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
  if (!pushKeys(backend, argv[3])) {
    std::fprintf(stderr, "unknown key name in %s\n", argv[3]);
    return 2;
  }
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
