/*
 * Draws the path of one run over a map of its arena. trajectoryArea fixes how arena units map to
 * pixels, and drawTrajectory places its shapes through that mapping. Painting order matters, since
 * later shapes cover earlier ones: patches, blocks, axes and frame, then the path, then its two
 * end markers. The trace must hold at least one path point, because both markers are read from it.
 */
#include <cmath>
#include <numbers>

#include "simulator/figures/figure_drawing.h"
#include "simulator/figures/figures.h"

namespace bug::figures {

PlotArea trajectoryArea() {
  constexpr double kScale = 0.7;  // pixels per arena unit
  return {70.0,
          40.0,
          kArenaRight * kScale,
          kArenaBottom * kScale,
          0.0,
          double(kArenaRight),
          0.0,
          double(kArenaBottom),
          true};
}

void drawTrajectory(cairo_t* cr, const experiments::RunTrace& trace) {
  fillBackground(cr, kTrajectoryWidth, kTrajectoryHeight);
  const PlotArea area = trajectoryArea();
  const World& world = trace.world;
  // Works out to the 0.7 of trajectoryArea; radii and block sizes need it, while px and py convert
  // positions.
  const double scale = area.width / (area.x1 - area.x0);
  for (int k = 0; k < world.patchCount && k < kMaxPatches; ++k) {
    const FoodPatch& patch = world.foodPatches[k];
    // The size is an area: 314 gives a radius of about 10 arena units, drawn as 7 pixels.
    const double radius = patch.size > 0 ? std::sqrt(patch.size / std::numbers::pi) : 0.0;
    cairo_arc(cr, area.px(patch.x), area.py(patch.y), radius * scale, 0, 2 * std::numbers::pi);
    setColour(cr, kPatchColour);
    cairo_fill(cr);
  }
  for (int k = 0; k < world.blockCount && k < kMaxBlocks; ++k) {
    const Block& block = world.blocks[k];
    cairo_rectangle(cr, area.px(block.x), area.py(block.y), kBlockWidth * scale,
                    kBlockHeight * scale);
    setColour(cr, kBlockColour);
    cairo_fill(cr);
  }
  drawAxes(cr, area, "x (arena units)", "y (arena units)", false);
  cairo_set_line_width(cr, 2.0);
  cairo_rectangle(cr, area.left, area.top, area.width, area.height);
  cairo_stroke(cr);

  const std::vector<experiments::PathPoint>& path = trace.path;
  setColour(cr, kPathColour);
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (size_t i = 0; i < path.size(); ++i) {
    (i == 0 ? cairo_move_to : cairo_line_to)(cr, area.px(path[i].x), area.py(path[i].y));
  }
  cairo_stroke(cr);
  const experiments::PathPoint& start = path.front();
  const experiments::PathPoint& end = path.back();
  // The end marker comes second, so it covers the start marker where the two coincide.
  for (const auto& [point, colour] : {std::pair{start, kStartColour}, std::pair{end, kEndColour}}) {
    cairo_arc(cr, area.px(point.x), area.py(point.y), kMarkRadius, 0, 2 * std::numbers::pi);
    setColour(cr, colour);
    cairo_fill(cr);
  }
  setColour(cr, kBlack);
  drawText(cr, "Trajectory: start (green), end (red)", area.left, 24, 0.0, 0.0, 14.0);
}

}  // namespace bug::figures
