/*
 * Checks how a 640 by 350 frame is drawn as a 4:3 picture in a window of another size.
 * pictureInWindow places the picture, makePictureScale turns that rectangle into tables of first
 * columns and rows, and drawScaled uses them to fill a pixel buffer. changedAreas compares two
 * frames and yields the frame rectangles to draw again. The tests check each step by itself, and
 * then that partial drawing leaves the same bytes as a full one.
 */
#include "platform/scaled_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

TEST(ScaledPicture, FourByThreeCentredInAnyWindow) {
  struct Case {
    int width, height;
    int x, y, pictureWidth, pictureHeight;
  };
  // Sizes and margins round down: 1003x707 gives a width of 707 * 4 / 3 = 942 and a left margin of
  // 61 / 2 = 30. A window of size zero must give an empty picture.
  const Case cases[] = {
      {1280, 960, 0, 0, 1280, 960}, {1400, 960, 60, 0, 1280, 960}, {1280, 1000, 0, 20, 1280, 960},
      {1003, 707, 30, 0, 942, 707}, {500, 700, 0, 162, 500, 375},  {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const PixelRect picture = pictureInWindow(c.width, c.height);
    EXPECT_EQ(picture.x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(picture.y, c.y) << c.width << "x" << c.height;
    EXPECT_EQ(picture.width, c.pictureWidth) << c.width << "x" << c.height;
    EXPECT_EQ(picture.height, c.pictureHeight) << c.width << "x" << c.height;
  }
}

// A frame where every pixel tells its position.
std::unique_ptr<Frame> patternFrame(int seed) {
  auto frame = std::make_unique<Frame>();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // One column further changes the index by 7 and one row further by 3 (modulo 16), so a
      // picture that is off by one shows.
      frame->pixels[y][x] = static_cast<uint8_t>((x * 7 + y * 3 + seed) % 16);
    }
  }
  return frame;
}

// A window surface in memory with the scale that fits it. target.pixels points into the pixels
// vector, so a copy would still draw into the buffer of the first one.
struct Window {
  Window(int width_, int height_, int bytesPerPixel) : width(width_), height(height_) {
    target.pitch = width * bytesPerPixel + 3;  // rows padded, as surfaces may be
    // The filler matches none of the colours below at any of the tested pixel sizes, so a pixel
    // that was not drawn can be told apart.
    pixels.assign(static_cast<size_t>(height * target.pitch), 0xEE);
    target.pixels = pixels.data();
    target.bytesPerPixel = bytesPerPixel;
    // The colours differ in their lowest byte and so stay distinct when cut to two or three bytes:
    // index 5 is 0x01020305, or 0x0305 in two bytes.
    for (uint32_t i = 0; i < 16; ++i) target.colours[i] = 0x01020300u + i;
    scale = makePictureScale(pictureInWindow(width, height));
  }
  // The palette index shown at a window pixel, or -1 outside the picture.
  int shown(int x, int y) const {
    const PixelRect& picture = scale.picture;
    if (x < picture.x || y < picture.y || x >= picture.x + picture.width ||
        y >= picture.y + picture.height)
      return -1;
    uint32_t value = 0;
    // The odd padding and three-byte pixels leave pixels unaligned, hence the memcpy. It fills the
    // low bytes of value on a little-endian machine.
    std::memcpy(&value, &pixels[static_cast<size_t>(y * target.pitch + x * target.bytesPerPixel)],
                static_cast<size_t>(target.bytesPerPixel));
    // Four bytes are a separate case because shifting a 32-bit value by 32 is undefined; two bytes
    // give 0xFFFF.
    const uint32_t mask =
        target.bytesPerPixel == 4 ? 0xFFFFFFFFu : (1u << (8 * target.bytesPerPixel)) - 1;
    for (int i = 0; i < 16; ++i) {
      if ((target.colours[static_cast<size_t>(i)] & mask) == value) return i;
    }
    // Inside the picture but no palette colour, so it equals neither a frame index nor the -1 for
    // outside.
    return -2;
  }
  int width, height;
  std::vector<uint8_t> pixels;
  PixelTarget target;
  PictureScale scale;
};

TEST(ScaledPicture, EachWindowPixelShowsTheFramePixelUnderItsCentre) {
  const auto frame = patternFrame(0);
  const int sizes[][3] = {{1280, 960, 4}, {1003, 707, 4}, {500, 700, 3}, {639, 349, 2}};
  for (const auto& size : sizes) {
    Window window(size[0], size[1], size[2]);
    const PixelRect covered =
        drawScaled(*frame, {0, 0, kScreenWidth, kScreenHeight}, window.scale, window.target);
    const PixelRect& picture = window.scale.picture;
    EXPECT_EQ(covered.x, picture.x);
    EXPECT_EQ(covered.y, picture.y);
    EXPECT_EQ(covered.width, picture.width);
    EXPECT_EQ(covered.height, picture.height);
    for (int y = picture.y; y < picture.y + picture.height; ++y) {
      for (int x = picture.x; x < picture.x + picture.width; ++x) {
        // This is (x + 0.5) * 640 / width in whole numbers: at width 1280, column 3 gives 7 * 640
        // / 2560 = 1.
        const int frameX = (2 * (x - picture.x) + 1) * kScreenWidth / (2 * picture.width);
        const int frameY = (2 * (y - picture.y) + 1) * kScreenHeight / (2 * picture.height);
        ASSERT_EQ(window.shown(x, y), frame->pixels[frameY][frameX])
            << size[0] << "x" << size[1] << " at " << x << "," << y;
      }
    }
  }
}

TEST(ScaledPicture, AtTheStartSizeColumnsAreDoubledAndRowsFollowTheAspect) {
  const PictureScale scale = makePictureScale(pictureInWindow(1280, 960));
  for (int x = 0; x <= kScreenWidth; ++x)
    EXPECT_EQ(scale.firstColumn[static_cast<size_t>(x)], 2 * x);
  // 960 rows for 350: frame rows take 2 or 3 window rows (3, 2, 3, ...).
  EXPECT_EQ(scale.firstRow[1], 3);
  // Window row 4 has its centre at 9 * 350 / 1920 = 1.64 and row 5 at 11 * 350 / 1920 = 2.005, so
  // frame row 2 starts at 5.
  EXPECT_EQ(scale.firstRow[2], 5);
  EXPECT_EQ(scale.firstRow[3], 8);
  // One entry past the last row, which gives that row its end.
  EXPECT_EQ(scale.firstRow[350], 960);
}

TEST(ScaledPicture, ChangedAreasAreTheChangedTilesMergedAlongRows) {
  const auto shown = patternFrame(0);
  auto next = patternFrame(0);
  EXPECT_TRUE(changedAreas(*shown, *next).empty());
  // Tiles are 16 by 14 pixels; x = 639, y = 20 below lies in tile 639 / 16 = 39, 20 / 14 = 1,
  // whose corner is (624, 14). Flipping the lowest bit always changes the pixel and keeps it a
  // valid index.
  next->pixels[0][0] ^= 1;      // tile (0, 0)
  next->pixels[13][31] ^= 1;    // tile (1, 0): merged with the first
  next->pixels[20][639] ^= 1;   // tile (39, 1)
  next->pixels[349][300] ^= 1;  // tile (18, 24)
  const std::vector<PixelRect> areas = changedAreas(*shown, *next);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(std::vector<int>({areas[0].x, areas[0].y, areas[0].width, areas[0].height}),
            std::vector<int>({0, 0, 32, 14}));
  EXPECT_EQ(std::vector<int>({areas[1].x, areas[1].y, areas[1].width, areas[1].height}),
            std::vector<int>({624, 14, 16, 14}));
  EXPECT_EQ(std::vector<int>({areas[2].x, areas[2].y, areas[2].width, areas[2].height}),
            std::vector<int>({288, 336, 16, 14}));
}

// Drawing only the changed areas over the last picture gives the picture
// that drawing the whole new frame gives.
TEST(ScaledPicture, UpdatingTheChangedAreasEqualsDrawingAnew) {
  const int sizes[][3] = {{1280, 960, 4}, {1003, 707, 3}, {639, 349, 2}};
  for (const auto& size : sizes) {
    Window updated(size[0], size[1], size[2]);
    Window fresh(size[0], size[1], size[2]);
    auto shown = patternFrame(0);
    drawScaled(*shown, {0, 0, kScreenWidth, kScreenHeight}, updated.scale, updated.target);
    auto next = std::make_unique<Frame>(*shown);
    for (int y = 100; y < 140; ++y) next->pixels[y][y * 3] = 15;  // a line across tiles
    for (int x = 470; x < 640; ++x) next->pixels[349][x] = 4;     // the bottom row
    next->pixels[0][639] = 9;                                     // a corner
    // The areas are in frame coordinates, and at uneven scales their edges fall between window
    // pixels. A wrong rounding there would leave old pixels behind.
    for (const PixelRect& area : changedAreas(*shown, *next)) {
      drawScaled(*next, area, updated.scale, updated.target);
    }
    drawScaled(*next, {0, 0, kScreenWidth, kScreenHeight}, fresh.scale, fresh.target);
    // Compares the whole buffers, including the margins and the row padding.
    EXPECT_EQ(updated.pixels, fresh.pixels) << size[0] << "x" << size[1];
  }
}

}  // namespace
}  // namespace platform
