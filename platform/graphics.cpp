#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/fonts.h"

namespace platform {

namespace {

constexpr uint8_t kColourMask = 0x0F;

// Vertical radius of a circle per unit of horizontal radius: the pixel
// aspect of a 640 x 350 picture shown at 4:3.
constexpr double kCircleAspect = 0.729927;
constexpr int kMaxCircleRadius = 30000;

// Whether a pixel given relative to the viewport is drawn: within the frame,
// and within the viewport when it clips.
inline bool drawable(const Viewport& viewport, int64_t x, int64_t y) {
  const int64_t ax = viewport.left + x;
  const int64_t ay = viewport.top + y;
  if (viewport.clip &&
      (ax < viewport.left || ax > viewport.right || ay < viewport.top || ay > viewport.bottom)) {
    return false;
  }
  return ax >= 0 && ax < kScreenWidth && ay >= 0 && ay < kScreenHeight;
}

// Sets a pixel given relative to the viewport, within the viewport when it
// clips and always within the frame.
inline void plot(Screen& screen, int64_t x, int64_t y, uint8_t colour) {
  const Viewport& viewport = screen.graphics.viewport;
  if (drawable(viewport, x, y)) screen.pixels[viewport.top + y][viewport.left + x] = colour;
}

// The steps of line() below for a line whose every pixel is drawn (its end
// points are, and its pixels lie between them): small numbers, no test per
// pixel.
void lineWithin(Screen& screen, int x1, int y1, int x2, int y2, uint8_t colour) {
  int dx = x2 - x1;
  int dy = y2 - y1;
  const bool steep = std::abs(dy) > std::abs(dx);
  if ((!steep && dx < 0) || (steep && dy < 0)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    dx = -dx;
    dy = -dy;
  }
  const int major = steep ? dy : dx;
  const int minorSigned = steep ? dx : dy;
  const int minor = std::abs(minorSigned);
  const int minorStep = minorSigned < 0 ? -1 : 1;
  const Viewport& viewport = screen.graphics.viewport;
  const int x = viewport.left + x1;
  const int y = viewport.top + y1;
  int numerator = -major;
  int reached = 0;
  int minorAt = steep ? x : y;
  auto step = [&] {
    if (numerator > reached) {
      reached += 2 * major;
      minorAt += minorStep;
    }
    numerator += 2 * minor;
  };
  if (steep) {
    for (int k = 0; k <= major; ++k) {
      step();
      screen.pixels[y + k][minorAt] = colour;
    }
  } else {
    for (int k = 0; k <= major; ++k) {
      step();
      screen.pixels[minorAt][x + k] = colour;
    }
  }
}

// Bresenham line. The end points are put in a fixed order first (the major
// axis running forward), so a line covers the same pixels whichever end it
// is drawn from. After k steps along the major axis the line has taken
// ceil((2 k minor - major) / (2 major)) steps along the minor one (none while
// that is negative); computing it directly for the first step on the frame
// lets the loop visit only the steps that lie on the frame, however far
// outside the end points are. From there the count grows by at most one per
// step (minor <= major), so the loop only compares and adds.
void line(Screen& screen, int x1, int y1, int x2, int y2, uint8_t colour) {
  const Viewport& frame = screen.graphics.viewport;
  if (drawable(frame, x1, y1) && drawable(frame, x2, y2)) {
    lineWithin(screen, x1, y1, x2, y2, colour);
    return;
  }
  int64_t dx = static_cast<int64_t>(x2) - x1;
  int64_t dy = static_cast<int64_t>(y2) - y1;
  bool steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
  if ((!steep && dx < 0) || (steep && dy < 0)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    dx = -dx;
    dy = -dy;
  }
  int64_t major = steep ? dy : dx;
  int64_t minorSigned = steep ? dx : dy;
  int64_t minor = minorSigned < 0 ? -minorSigned : minorSigned;
  int64_t minorStep = minorSigned < 0 ? -1 : 1;
  int64_t majorStart = steep ? y1 : x1;
  int64_t minorStart = steep ? x1 : y1;
  const Viewport& viewport = screen.graphics.viewport;
  int64_t frameFirst =
      steep ? -static_cast<int64_t>(viewport.top) : -static_cast<int64_t>(viewport.left);
  int64_t frameLast = frameFirst + (steep ? kScreenHeight : kScreenWidth) - 1;
  int64_t first = std::max<int64_t>(0, frameFirst - majorStart);
  int64_t last = std::min<int64_t>(major, frameLast - majorStart);
  if (first > last) return;
  const __int128 denominator = static_cast<__int128>(2) * major;
  __int128 numerator = static_cast<__int128>(2) * first * minor - major;
  int64_t minorSteps =
      numerator <= 0 ? 0 : static_cast<int64_t>((numerator + denominator - 1) / denominator);
  __int128 reached = denominator * minorSteps;  // the largest numerator for minorSteps
  for (int64_t k = first; k <= last; ++k, numerator += 2 * minor) {
    if (numerator > reached) {
      ++minorSteps;
      reached += denominator;
    }
    int64_t a = majorStart + k;
    int64_t b = minorStart + minorSteps * minorStep;
    if (steep) {
      plot(screen, b, a, colour);
    } else {
      plot(screen, a, b, colour);
    }
  }
}

void plotFour(Screen& screen, int64_t cx, int64_t cy, int64_t x, int64_t y, uint8_t colour) {
  plot(screen, cx + x, cy + y, colour);
  plot(screen, cx - x, cy + y, colour);
  plot(screen, cx + x, cy - y, colour);
  plot(screen, cx - x, cy - y, colour);
}

// Midpoint ellipse with integer decision values (scaled by 4).
void ellipse(Screen& screen, int cx, int cy, int64_t rx, int64_t ry, uint8_t colour) {
  int64_t rx2 = rx * rx, ry2 = ry * ry;
  int64_t x = 0, y = ry;
  int64_t px = 0, py = 2 * rx2 * y;
  int64_t p = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (px < py) {
    plotFour(screen, cx, cy, x, y, colour);
    ++x;
    px += 2 * ry2;
    if (p < 0) {
      p += 4 * (ry2 + px);
    } else {
      --y;
      py -= 2 * rx2;
      p += 4 * (ry2 + px - py);
    }
  }
  p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    plotFour(screen, cx, cy, x, y, colour);
    --y;
    py -= 2 * rx2;
    if (p > 0) {
      p += 4 * (rx2 - py);
    } else {
      ++x;
      px += 2 * ry2;
      p += 4 * (rx2 - py + px);
    }
  }
}

void drawTextAt(Screen& screen, int x, int y, std::string_view text) {
  const GraphicsState& state = screen.graphics;
  int width = textWidth(text);
  if (state.justifyHorizontal == kCenterText) x -= width / 2;
  if (state.justifyHorizontal == kRightText) x -= width;
  if (state.justifyVertical == kBottomText) y -= kGraphicsCharSize - 1;
  if (state.justifyVertical == kCenterText) y -= kGraphicsCharSize / 2;
  int64_t left = x;
  const Viewport& viewport = state.viewport;
  const int last = kGraphicsCharSize - 1;
  for (char character : text) {
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(character)];
    // A glyph whose box is drawn whole needs no test per pixel.
    const bool whole = drawable(viewport, left, y) && drawable(viewport, left + last, y + last);
    for (int row = 0; row < kGraphicsCharSize; ++row) {
      for (int column = 0; column < kGraphicsCharSize; ++column) {
        if (!(glyph[row] & (0x80 >> column))) continue;
        if (whole) {
          screen.pixels[viewport.top + y + row][viewport.left + left + column] = state.colour;
        } else {
          plot(screen, left + column, y + row, state.colour);
        }
      }
    }
    left += kGraphicsCharSize;
  }
}

}  // namespace

void setViewport(Screen& screen, int left, int top, int right, int bottom, bool clip) {
  screen.graphics.viewport = Viewport{left, top, right, bottom, clip};
  screen.graphics.currentX = 0;
  screen.graphics.currentY = 0;
}

void setColour(Screen& screen, uint8_t colour) {
  screen.graphics.colour = colour & kColourMask;
}

void drawLine(Screen& screen, int x1, int y1, int x2, int y2) {
  line(screen, x1, y1, x2, y2, screen.graphics.colour);
}

void drawRectangle(Screen& screen, int left, int top, int right, int bottom) {
  uint8_t colour = screen.graphics.colour;
  const Viewport& viewport = screen.graphics.viewport;
  if (drawable(viewport, left, top) && drawable(viewport, right, bottom)) {
    // Drawn whole: the outline's rows and columns directly.
    const int x1 = viewport.left + std::min(left, right),
              x2 = viewport.left + std::max(left, right);
    const int y1 = viewport.top + std::min(top, bottom), y2 = viewport.top + std::max(top, bottom);
    for (int x = x1; x <= x2; ++x) screen.pixels[y1][x] = screen.pixels[y2][x] = colour;
    for (int y = y1; y <= y2; ++y) screen.pixels[y][x1] = screen.pixels[y][x2] = colour;
    return;
  }
  line(screen, left, top, right, top, colour);
  line(screen, right, top, right, bottom, colour);
  line(screen, right, bottom, left, bottom, colour);
  line(screen, left, bottom, left, top, colour);
}

void drawPolyline(Screen& screen, int count, const int* points) {
  for (int i = 1; i < count; ++i) {
    line(screen, points[2 * i - 2], points[2 * i - 1], points[2 * i], points[2 * i + 1],
         screen.graphics.colour);
  }
}

void drawCircle(Screen& screen, int x, int y, int radius) {
  // Beyond kMaxCircleRadius the decision values would overflow; such a
  // circle could only cross the frame as an almost straight arc.
  if (radius < 0 || radius > kMaxCircleRadius) return;
  auto vertical = static_cast<int64_t>(radius * kCircleAspect + 0.5);
  ellipse(screen, x, y, radius, vertical, screen.graphics.colour);
}

void putPixel(Screen& screen, int x, int y, uint8_t colour) {
  plot(screen, x, y, colour & kColourMask);
}

void setFillStyle(Screen& screen, int pattern, uint8_t colour) {
  screen.graphics.fillPattern = pattern;
  screen.graphics.fillColour = colour & kColourMask;
}

void fillBar(Screen& screen, int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const GraphicsState& state = screen.graphics;
  uint8_t colour = state.fillPattern == kEmptyFill ? 0 : state.fillColour;
  // The bar in frame coordinates, cut to the viewport when it clips and
  // always to the frame; then whole rows are filled at once.
  const Viewport& viewport = state.viewport;
  int64_t firstX = static_cast<int64_t>(viewport.left) + left;
  int64_t lastX = static_cast<int64_t>(viewport.left) + right;
  int64_t firstY = static_cast<int64_t>(viewport.top) + top;
  int64_t lastY = static_cast<int64_t>(viewport.top) + bottom;
  if (viewport.clip) {
    firstX = std::max<int64_t>(firstX, viewport.left);
    lastX = std::min<int64_t>(lastX, viewport.right);
    firstY = std::max<int64_t>(firstY, viewport.top);
    lastY = std::min<int64_t>(lastY, viewport.bottom);
  }
  firstX = std::max<int64_t>(firstX, 0);
  lastX = std::min<int64_t>(lastX, kScreenWidth - 1);
  firstY = std::max<int64_t>(firstY, 0);
  lastY = std::min<int64_t>(lastY, kScreenHeight - 1);
  if (firstX > lastX) return;
  for (int64_t y = firstY; y <= lastY; ++y) {
    std::memset(&screen.pixels[y][firstX], colour & kColourMask,
                static_cast<size_t>(lastX - firstX + 1));
  }
}

void setTextJustify(Screen& screen, int horizontal, int vertical) {
  screen.graphics.justifyHorizontal = horizontal;
  screen.graphics.justifyVertical = vertical;
}

void drawTextXY(Screen& screen, int x, int y, std::string_view text) {
  drawTextAt(screen, x, y, text);
}

void moveTo(Screen& screen, int x, int y) {
  screen.graphics.currentX = x;
  screen.graphics.currentY = y;
}

void drawText(Screen& screen, std::string_view text) {
  drawTextAt(screen, screen.graphics.currentX, screen.graphics.currentY, text);
  screen.graphics.currentX += textWidth(text);
}

int textWidth(std::string_view text) {
  return static_cast<int>(text.size()) * kGraphicsCharSize;
}

}  // namespace platform
