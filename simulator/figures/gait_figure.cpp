#include <algorithm>

#include "simulator/figures/figure_drawing.h"
#include "simulator/figures/figures.h"

namespace bug::figures {
namespace {

constexpr const char* kLegLabels[kLegCount] = {"L1", "L2", "L3", "R1", "R2", "R3"};

// The gait chart's row of a leg: R3 at the top (row 0), L1 at the bottom.
int rowOf(int leg) {
  return kLegCount - 1 - leg;
}

double windowEnd(const experiments::RunTrace& trace) {
  return experiments::secondsOfTicks(
      std::max(trace.window.first + 1, std::min(trace.window.end, trace.lastTick)));
}

}  // namespace

PlotArea gaitArea(const experiments::RunTrace& trace) {
  return {60.0,
          40.0,
          kGaitWidth - 80.0,
          kGaitHeight - 90.0,
          experiments::secondsOfTicks(trace.window.first),
          windowEnd(trace),
          0.0,
          1.0,
          true};
}

double gaitRowCentre(const PlotArea& area, int leg) {
  const double row = area.height / kLegCount;
  return area.top + row * (rowOf(leg) + 0.5);
}

void drawGait(cairo_t* cr, const experiments::RunTrace& trace) {
  fillBackground(cr, kGaitWidth, kGaitHeight);
  const PlotArea area = gaitArea(trace);
  const int64_t last = std::min(trace.window.end, trace.lastTick);
  setColour(cr, kStanceColour);
  for (int leg = 0; leg < kLegCount; ++leg) {
    // Down from the window's start, or from a change on, until the next
    // change (the tick after which the foot is up) or the window's end.
    bool down = trace.footAtStart[leg] != 0;
    int64_t from = trace.window.first;
    std::vector<int64_t> edges = trace.footChanges[leg];
    edges.push_back(last);
    const double y = gaitRowCentre(area, leg) - kStanceBarHeight / 2;
    for (int64_t edge : edges) {
      if (down && edge > from) {
        const double x0 = area.px(experiments::secondsOfTicks(from));
        const double x1 = area.px(experiments::secondsOfTicks(edge));
        cairo_rectangle(cr, x0, y, x1 - x0, kStanceBarHeight);
      }
      down = !down;
      from = edge;
    }
    cairo_fill(cr);
  }
  drawAxes(cr, area, "time (s)", "", false, false);
  for (int leg = 0; leg < kLegCount; ++leg) {
    drawText(cr, kLegLabels[leg], area.left - 8, gaitRowCentre(area, leg), 1.0, 0.5, 12.0);
  }
  drawEventLines(cr, area, trace.events);
  setColour(cr, kBlack);
  drawText(cr, "Gait: stance (foot down) per leg", area.left, 24, 0.0, 0.0, 14.0);
}

}  // namespace bug::figures
