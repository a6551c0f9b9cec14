// Compares a screenshot of the playback window with what the playback shows
// after the same keys in the headless backend.
// Usage: playback_screen_check <screenshot.png> <recording> <keys>
// Exit status 0 when every pixel matches; otherwise 1 with the first
// differing pixel on stderr.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "playback/playback_loop.h"
#include "playback/player.h"

namespace {

bool readRgb(const char* path, std::vector<uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "%s: %s\n", path, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  if (image.width != platform::kScreenWidth || image.height != platform::kScreenHeight) {
    std::fprintf(stderr, "%s: %u x %u, not 640 x 350\n", path, image.width, image.height);
    png_image_free(&image);
    return false;
  }
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path, image.message);
    return false;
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
  if (!readRgb(argv[1], actual)) return 1;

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
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const platform::Rgb& want = platform::kPalette[expected->pixels[y][x] & 15];
      const uint8_t* got = &actual[(static_cast<size_t>(y) * platform::kScreenWidth + x) * 3];
      if (got[0] == want.red && got[1] == want.green && got[2] == want.blue) continue;
      std::fprintf(stderr, "pixel %d,%d differs: %02x%02x%02x, expected colour %d\n", x, y, got[0],
                   got[1], got[2], expected->pixels[y][x]);
      return 1;
    }
  }
  return 0;
}
