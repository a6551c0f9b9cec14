// The frame shown in a window of any size: the 4:3 shape of the old display,
// as large as fits and centred, scaled nearest-neighbour into a pixel buffer
// of 1 to 4 bytes a pixel, and only where the frame changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frame.h"
#include "platform/screen.h"

namespace platform {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where the picture stands in a window of the given size; the rest of the
// window is black.
PixelRect pictureInWindow(int windowWidth, int windowHeight);

// Each window pixel of the picture shows the frame pixel under its centre.
// firstColumn[c] is the first window column (from the picture's left edge)
// that shows frame column c; firstColumn[640] is the picture's width. A
// frame column with no window column (a picture narrower than 640) has
// firstColumn[c] == firstColumn[c + 1]. The same for rows.
struct PictureScale {
  PixelRect picture;
  std::array<int, kScreenWidth + 1> firstColumn{};
  std::array<int, kScreenHeight + 1> firstRow{};
};

PictureScale makePictureScale(const PixelRect& picture);

// The parts of the frame where next differs from shown, in frame pixels:
// tiles of 16 x 14, the runs of changed tiles of one tile row merged. Empty
// when the frames are equal.
std::vector<PixelRect> changedAreas(const Frame& shown, const Frame& next);

// A window's pixels. colours holds the 16 palette colours in its format.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int pitch = 0;  // bytes from one row to the next
  int bytesPerPixel = 4;
  std::array<uint32_t, 16> colours{};
};

// Draws the area of the frame (in frame pixels) into the target and returns
// the window pixels it covered.
PixelRect drawScaled(const Frame& frame, const PixelRect& area, const PictureScale& scale,
                     const PixelTarget& target);

}  // namespace platform
