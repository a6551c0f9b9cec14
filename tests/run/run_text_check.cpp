// Checks that a run-screen screenshot shows a text where the run screen
// writes it: run_text_check <screenshot.png> <x> <y> <colour> <text>.
// Exit status 0 when the text's cells match, 1 otherwise (or on a bad file).
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/graphics.h"

// Exit status 2 is kept for a wrong number of arguments, so a caller can tell misuse from a text
// that does not match.
int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: run_text_check <screenshot.png> <x> <y> <colour> <text>\n");
    return 2;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  // The size is checked before the pixels are decoded, because the comparison below indexes rgb
  // with the screen's width and height rather than the image's.
  if (image.width != platform::kScreenWidth || image.height != platform::kScreenHeight ||
      !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: not a 640 x 350 screenshot\n", argv[1]);
    return 1;
  }
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  const std::string text = argv[5];
  // The wanted pixels come from the same drawing routine the program uses, so background pixels
  // inside the character cells must match too, not just the strokes.
  auto expected = std::make_unique<platform::Screen>();
  expected->mode = platform::Mode::graphics;
  platform::setColour(*expected, static_cast<uint8_t>(std::atoi(argv[4])));
  platform::drawTextXY(*expected, x, y, text);
  // Clipping to the screen keeps both pixel lookups in range. A 40-pixel text at x 620 is compared
  // in columns 620 to 639.
  const int right = std::min(x + platform::textWidth(text), platform::kScreenWidth);
  for (int row = std::max(y, 0); row < std::min(y + 8, platform::kScreenHeight); ++row) {
    for (int column = std::max(x, 0); column < right; ++column) {
      const platform::Rgb& want = platform::kPalette[expected->pixels[row][column]];
      // Three bytes per pixel, rows without padding: row 1, column 2 starts at byte (640 + 2) * 3
      // = 1926.
      const uint8_t* got = &rgb[(static_cast<size_t>(row) * platform::kScreenWidth + column) * 3];
      if (got[0] != want.red || got[1] != want.green || got[2] != want.blue) {
        std::fprintf(stderr, "%s: \"%s\" not shown at %d,%d (pixel %d,%d differs)\n", argv[1],
                     text.c_str(), x, y, column, row);
        return 1;
      }
    }
  }
  return 0;
}
