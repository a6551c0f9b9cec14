/*
 * Scales the 640 x 350 frame into a window's pixel buffer. pictureInWindow places the 4:3 picture,
 * and makePictureScale turns that place into column and row tables, which have to be made again
 * when the picture's size or place changes. changedAreas compares two frames and yields rectangles
 * in frame pixels, and drawScaled paints one such rectangle with the tables. As the tables cover
 * the whole picture, areas drawn separately meet without gaps or overlaps.
 */
#include "platform/scaled_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

constexpr int kTileWidth = 16;
constexpr int kTileHeight = 14;
constexpr int kTileColumns = kScreenWidth / kTileWidth;
constexpr int kTileRows = kScreenHeight / kTileHeight;
// The 40 x 25 tiles must cover the frame exactly; with a remainder, changes at the right or bottom
// edge would go unnoticed.
static_assert(kTileColumns * kTileWidth == kScreenWidth);
static_assert(kTileRows * kTileHeight == kScreenHeight);

// first[s] for the N - 1 source pixels and the end: how many of the
// target's pixels show a source pixel before s, the target pixel t showing
// source pixel floor((2t + 1) S / 2T).
template <size_t N>
void fillFirst(std::array<int, N>& first, int targetSize) {
  constexpr int sourceSize = static_cast<int>(N) - 1;
  int target = 0;
  for (int source = 0; source <= sourceSize; ++source) {
    // target is not reset between source pixels, so one pass over the target fills the table. For
    // 640 columns shown in 1280, targets 0 and 1 map to source 0 and target 2 to source 1, so
    // first[1] is 2. The 64-bit products keep large sizes from overflowing.
    while (target < targetSize &&
           (2 * int64_t{target} + 1) * sourceSize / (2 * int64_t{targetSize}) < source) {
      ++target;
    }
    first[static_cast<size_t>(source)] = target;
  }
}

bool tileChanged(const Frame& shown, const Frame& next, int tileColumn, int tileRow) {
  const int x = tileColumn * kTileWidth;
  for (int y = tileRow * kTileHeight; y < (tileRow + 1) * kTileHeight; ++y) {
    if (std::memcmp(&shown.pixels[y][x], &next.pixels[y][x], kTileWidth) != 0) return true;
  }
  return false;
}

// Writes the low bytes of value: sizes 2 and 4 in the machine's byte order, by memcpy because the
// address may be unaligned, and size 3 with the lowest byte first.
void storePixel(uint8_t* at, int bytesPerPixel, uint32_t value) {
  switch (bytesPerPixel) {
    case 4: {
      std::memcpy(at, &value, 4);
      return;
    }
    case 2: {
      const auto narrow = static_cast<uint16_t>(value);
      std::memcpy(at, &narrow, 2);
      return;
    }
    case 3:
      at[0] = static_cast<uint8_t>(value);
      at[1] = static_cast<uint8_t>(value >> 8);
      at[2] = static_cast<uint8_t>(value >> 16);
      return;
    default:
      at[0] = static_cast<uint8_t>(value);
      return;
  }
}

}  // namespace

PixelRect pictureInWindow(int windowWidth, int windowHeight) {
  PixelRect picture{0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
  // A window wider than 4:3 limits the picture by its height: 1280 x 700 gives a width of 933 at x
  // = 173. Otherwise the width decides: 800 x 1000 gives a height of 600 at y = 200.
  if (int64_t{picture.width} * 3 > int64_t{picture.height} * 4) {
    picture.width = static_cast<int>(int64_t{picture.height} * 4 / 3);
    picture.x = (windowWidth - picture.width) / 2;
  } else {
    picture.height = static_cast<int>(int64_t{picture.width} * 3 / 4);
    picture.y = (windowHeight - picture.height) / 2;
  }
  return picture;
}

PictureScale makePictureScale(const PixelRect& picture) {
  PictureScale scale;
  scale.picture = picture;
  fillFirst(scale.firstColumn, picture.width);
  fillFirst(scale.firstRow, picture.height);
  return scale;
}

std::vector<PixelRect> changedAreas(const Frame& shown, const Frame& next) {
  std::vector<PixelRect> areas;
  for (int tileRow = 0; tileRow < kTileRows; ++tileRow) {
    int runStart = -1;
    // Runs one step past the last tile, where changed is false, to close a run that reaches the
    // right edge. Changed tiles 3 and 4 in tile row 2 become the area x 48, y 28, 32 wide, 14
    // high.
    for (int tileColumn = 0; tileColumn <= kTileColumns; ++tileColumn) {
      const bool changed =
          tileColumn < kTileColumns && tileChanged(shown, next, tileColumn, tileRow);
      if (changed && runStart < 0) runStart = tileColumn;
      if (!changed && runStart >= 0) {
        areas.push_back({runStart * kTileWidth, tileRow * kTileHeight,
                         (tileColumn - runStart) * kTileWidth, kTileHeight});
        runStart = -1;
      }
    }
  }
  return areas;
}

PixelRect drawScaled(const Frame& frame, const PixelRect& area, const PictureScale& scale,
                     const PixelTarget& target) {
  // Clamping the far edges to no less than left and top makes an area outside the frame empty.
  // Only the area is clamped: the target must have room for the whole picture at its x and y.
  const int left = std::clamp(area.x, 0, kScreenWidth);
  const int right = std::clamp(area.x + area.width, left, kScreenWidth);
  const int top = std::clamp(area.y, 0, kScreenHeight);
  const int bottom = std::clamp(area.y + area.height, top, kScreenHeight);
  const PixelRect& picture = scale.picture;
  const int firstX = scale.firstColumn[static_cast<size_t>(left)];
  const int endX = scale.firstColumn[static_cast<size_t>(right)];
  const size_t rowBytes =
      static_cast<size_t>(endX - firstX) * static_cast<size_t>(target.bytesPerPixel);
  for (int y = top; y < bottom; ++y) {
    const int firstY = scale.firstRow[static_cast<size_t>(y)];
    const int endY = scale.firstRow[static_cast<size_t>(y) + 1];
    // In a picture lower than 350 some frame rows have no window row; narrow pictures drop columns
    // likewise, with columns at 0 below.
    if (firstY == endY) continue;
    uint8_t* first = target.pixels +
                     static_cast<std::ptrdiff_t>(picture.y + firstY) * target.pitch +
                     static_cast<std::ptrdiff_t>(picture.x + firstX) * target.bytesPerPixel;
    uint8_t* at = first;
    for (int x = left; x < right; ++x) {
      const uint32_t colour = target.colours[frame.pixels[y][x] & 0x0F];
      const int columns =
          scale.firstColumn[static_cast<size_t>(x) + 1] - scale.firstColumn[static_cast<size_t>(x)];
      for (int i = 0; i < columns; ++i, at += target.bytesPerPixel) {
        storePixel(at, target.bytesPerPixel, colour);
      }
    }
    // The other window rows of this frame row are identical, so the finished one is copied instead
    // of being scaled again.
    for (int copy = firstY + 1; copy < endY; ++copy) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(copy - firstY) * target.pitch, first,
                  rowBytes);
    }
  }
  return {picture.x + firstX, picture.y + scale.firstRow[static_cast<size_t>(top)], endX - firstX,
          scale.firstRow[static_cast<size_t>(bottom)] - scale.firstRow[static_cast<size_t>(top)]};
}

}  // namespace platform
