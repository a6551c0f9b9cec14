// The parts every figure shares: colours, text, and a plot area that maps
// data coordinates to the page, with its axes, ticks and labels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bug::figures {

struct Colour {
  uint8_t r, g, b;
};

inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kGrid{217, 217, 217};
inline constexpr Colour kEventColour{204, 26, 26};

void setColour(cairo_t* cr, Colour colour);
void fillBackground(cairo_t* cr, int width, int height);
// Text at (x, y) with its anchor: 0 left, 0.5 centre, 1 right of its width,
// and the same for its height above the baseline; rotated by angle.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double alongX,
              double alongY, double size, double angle = 0.0);

// A rectangle of the page (left, top, width, height in pixels) showing data
// x0..x1 from left to right and y0..y1 from bottom to top (or top to bottom
// with yDown).
struct PlotArea {
  double left, top, width, height;
  double x0, x1, y0, y1;
  bool yDown = false;

  double px(double x) const { return left + (x - x0) / (x1 - x0) * width; }
  double py(double y) const {
    const double f = (y - y0) / (y1 - y0);
    return yDown ? top + f * height : top + height - f * height;
  }
};

// Ticks at round steps (1, 2 or 5 times a power of ten) within low..high,
// about count of them.
std::vector<double> niceTicks(double low, double high, int count);
// The frame of the area, ticks with their numbers on both axes, grid lines
// when asked, and the axis labels.
void drawAxes(cairo_t* cr, const PlotArea& area, const std::string& xLabel,
              const std::string& yLabel, bool grid, bool yTicks = true);
// Dashed vertical lines at the given x values inside the area.
void drawEventLines(cairo_t* cr, const PlotArea& area, const std::vector<double>& xs);

}  // namespace bug::figures
