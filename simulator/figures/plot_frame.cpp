/*
 * Draws the shared parts of a plot with cairo. drawAxes takes its tick positions from niceTicks,
 * maps them to the page through the PlotArea and labels them with tickText and drawText. Colour is
 * state of the context: drawText uses whatever was set last, so callers set it first.
 */
#include "simulator/figures/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace bug::figures {
namespace {

constexpr double kTickSize = 10.0;
constexpr double kLabelSize = 12.0;

std::string tickText(double value, double step) {
  // Shows just the decimals the step needs: 0.5 gives one, 0.02 gives two. The 1e-9 keeps a step a
  // rounding error below 0.01 from getting a third.
  const int decimals = step >= 1.0 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
  char text[32];
  // A value that is zero but for rounding is printed as 0, which avoids a label such as -0.0.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value) < step * 1e-6 ? 0.0 : value);
  return text;
}

}  // namespace

void setColour(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
}

// Must come first in a figure, as it covers the whole page; an RGB24 image surface starts out
// black.
void fillBackground(cairo_t* cr, int width, int height) {
  setColour(cr, kWhite);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, double alongX,
              double alongY, double size, double angle) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // The offsets apply after the translation and rotation, so the text turns about its anchor. The
  // height is taken as 0.72 of the size: at size 10, alongY 0.5 puts the baseline 3.6 below y and
  // alongY 1 puts it 7.2 below.
  cairo_move_to(cr, -extents.x_advance * alongX, size * 0.72 * alongY);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

std::vector<double> niceTicks(double low, double high, int count) {
  std::vector<double> ticks;
  const double span = high - low;
  // An empty or reversed range, or a NaN, gives no ticks.
  if (!(span > 0) || count < 1) return ticks;
  const double rough = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  // Takes the first round step that is at least the rough one: for 0 to 956 and a count of 8,
  // rough is 119.5 and power 100, so 100 is too small and 200 is chosen, giving ticks 0, 200, 400,
  // 600 and 800.
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= rough) break;
  }
  // The small slack keeps a tick that rounding has pushed just past either end of the range.
  for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-9; t += step) {
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
  }
  return ticks;
}

void drawAxes(cairo_t* cr, const PlotArea& area, const std::string& xLabel,
              const std::string& yLabel, bool grid, bool yTicks) {
  cairo_set_line_width(cr, 1.0);
  // An area may run from high to low, while niceTicks needs its bounds in rising order.
  const std::vector<double> xs =
      niceTicks(std::min(area.x0, area.x1), std::max(area.x0, area.x1), 8);
  const std::vector<double> ys =
      niceTicks(std::min(area.y0, area.y1), std::max(area.y0, area.y1), 5);
  // niceTicks does not return its step, so it is recovered from the first two ticks to choose the
  // decimals.
  const double xStep = xs.size() > 1 ? xs[1] - xs[0] : 1.0;
  const double yStep = ys.size() > 1 ? ys[1] - ys[0] : 1.0;
  const double bottom = area.top + area.height;
  if (grid) {
    setColour(cr, kGrid);
    for (double x : xs) {
      cairo_move_to(cr, area.px(x), area.top);
      cairo_line_to(cr, area.px(x), bottom);
    }
    if (yTicks) {
      for (double y : ys) {
        cairo_move_to(cr, area.left, area.py(y));
        cairo_line_to(cr, area.left + area.width, area.py(y));
      }
    }
    cairo_stroke(cr);
  }
  setColour(cr, kBlack);
  cairo_rectangle(cr, area.left, area.top, area.width, area.height);
  cairo_stroke(cr);
  for (double x : xs) {
    cairo_move_to(cr, area.px(x), bottom);
    cairo_line_to(cr, area.px(x), bottom + 4);
    cairo_stroke(cr);
    drawText(cr, tickText(x, xStep), area.px(x), bottom + 6, 0.5, 1.0, kTickSize);
  }
  if (yTicks) {
    for (double y : ys) {
      cairo_move_to(cr, area.left - 4, area.py(y));
      cairo_line_to(cr, area.left, area.py(y));
      cairo_stroke(cr);
      drawText(cr, tickText(y, yStep), area.left - 6, area.py(y), 1.0, 0.5, kTickSize);
    }
  }
  drawText(cr, xLabel, area.left + area.width / 2, bottom + 22, 0.5, 1.0, kLabelSize);
  if (!yLabel.empty()) {
    // A negative angle turns the text anticlockwise, so the label reads upwards.
    drawText(cr, yLabel, area.left - 46, area.top + area.height / 2, 0.5, 0.0, kLabelSize,
             -std::numbers::pi / 2);
  }
}

void drawEventLines(cairo_t* cr, const PlotArea& area, const std::vector<double>& xs) {
  const double dash[] = {4.0, 3.0};
  // Saving and restoring keeps the dashes, colour and width from leaking into what is drawn next.
  cairo_save(cr);
  setColour(cr, kEventColour);
  cairo_set_line_width(cr, 1.0);
  cairo_set_dash(cr, dash, 2, 0.0);
  for (double x : xs) {
    // px does not clamp, so a time outside the area would be drawn beyond the frame.
    if (x < std::min(area.x0, area.x1) || x > std::max(area.x0, area.x1)) continue;
    cairo_move_to(cr, area.px(x), area.top);
    cairo_line_to(cr, area.px(x), area.top + area.height);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace bug::figures
