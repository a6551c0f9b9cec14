// The arena view: the bug as a line figure, food patches as circles and
// blocks as filled bars. Coordinates are pixels relative to the arena
// viewport (see arena_view.h): an arena point (x, y) is shown at
// (x / 2, y * arenaYScale / 2).
#pragma once

#include <cstdint>

#include "platform/screen.h"
#include "simulator/body/world.h"
#include "simulator/common/conversions.h"

namespace bug {

struct PixelPoint {
  int16_t x;
  int16_t y;
};

// The screen points of the bug as last computed. Index 0 of a pair is the
// left side; legs are 0..5 (L1..R3).
struct BugFigure {
  PixelPoint mouth;
  PixelPoint head[3];     // left side, rear, right side
  PixelPoint outline[6];  // in drawing order: left front, left waist, left rear,
                          // right rear, right waist, right front
  PixelPoint hip[kLegCount];
  PixelPoint foot[kLegCount];
  PixelPoint antennaBase[2];
  PixelPoint antennaTip[2];
  PixelPoint rearBase[2];
  PixelPoint rearTip[2];
};

BugFigure computeBugFigure(const BugState& b, float arenaYScale);
// Draws figure in colour, taking only the foot and mouth states from b.
void drawFigure(platform::Screen& screen, const BugFigure& figure, const BugState& b,
                uint8_t colour);
// Computes figure from b and draws it.
void drawBug(platform::Screen& screen, BugFigure& figure, const BugState& b, uint8_t colour,
             float arenaYScale);

// Centre of a food patch on the screen.
PixelPoint patchCentre(const FoodPatch& patch, float arenaYScale);
// The circle of patch i in colour with radius trunc(radius) pixels.
void drawPatch(platform::Screen& screen, const World& world, int i, double radius, uint8_t colour,
               float arenaYScale);
// Every block in use as a solid bar in colour 7; the fill style is left empty
// with colour 0.
void drawBlocks(platform::Screen& screen, const World& world, float arenaYScale);

}  // namespace bug
