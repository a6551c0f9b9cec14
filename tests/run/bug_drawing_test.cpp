/*
 * Checks where the bug, the food patches and the blocks land on the screen, pixel by pixel. A bug
 * state in arena units goes through computeBugFigure, which turns it into whole-pixel points;
 * drawBug stores such points in the caller's figure and draws them. drawFigure draws a stored
 * figure again, and with colour 0 it erases it, so this has to happen before the next drawBug
 * replaces the points. Points are relative to the arena viewport, which starts at (1, 1), so the
 * pixel of a point is one further right and down.
 */
#include "simulator/run/bug_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "run_test_support.h"

namespace bug {
namespace {

// Both arena axes are halved, but only y is then multiplied by this scale. A y of 500 becomes 250
// * 0.729927 = 182.48, cut to 182, while an x of 500 is simply 250.
constexpr float kScale = 0.729927f;

// The bug at (500, 500), heading 0, with the mouth where the tick puts it,
// the feet on the hip lines and the probes at their truncated places.
BugState bugAt500() {
  // The braces set all members to zero, so footDown and mouthState start at 0: feet lifted and no
  // mouth line until a test sets them.
  BugState b{};
  b.x = 500;
  b.y = 500;
  b.heading = 0;
  b.mouthX = 500;
  b.mouthY = 528;
  // Legs 0 to 2 have x above 500 and are the left ones, 3 to 5 the right ones, each side from
  // front to back. Heading 0 points towards larger y, as the mouth at 528 shows.
  const float footX[6] = {525, 529, 526, 475, 471, 474};
  const float footY[6] = {515, 500, 477, 515, 500, 477};
  for (int leg = 0; leg < 6; ++leg) {
    b.footX[leg] = footX[leg];
    b.footY[leg] = footY[leg];
  }
  b.antennaTipX[0] = 530;
  b.antennaTipY[0] = 565;
  b.antennaTipX[1] = 470;
  b.antennaTipY[1] = 565;
  b.rearTipX[0] = 508;
  b.rearTipY[0] = 466;
  b.rearTipX[1] = 492;
  b.rearTipY[1] = 466;
  return b;
}

void expectPoint(PixelPoint actual, int x, int y, const char* what) {
  EXPECT_EQ(actual.x, x) << what;
  EXPECT_EQ(actual.y, y) << what;
}

TEST(BugFigure, PointsOfTheBugAt500HeadingZero) {
  const BugFigure f = computeBugFigure(bugAt500(), kScale);
  // For the mouth, 528 / 2 * 0.729927 = 192.7, which is cut and not rounded to 192.
  expectPoint(f.mouth, 250, 192, "mouth");
  expectPoint(f.head[1], 250, 187, "rear head point");
  expectPoint(f.outline[0], 253, 188, "left body front corner");
  expectPoint(f.outline[1], 256, 182, "left waist");
  expectPoint(f.outline[2], 252, 172, "left rear corner");
  expectPoint(f.outline[4], 244, 182, "right waist");
  expectPoint(f.antennaBase[0], 253, 191, "left antenna base");
  // Middle hips are the waist points; the others lie on their own angles.
  expectPoint(f.hip[1], 256, 182, "L2 hip");
  expectPoint(f.hip[4], 244, 182, "R2 hip");
  EXPECT_GT(f.hip[0].x, f.hip[3].x);
  // Arena points are halved and scaled: the left antenna tip (530, 565).
  expectPoint(f.antennaTip[0], 265, 206, "left antenna tip");
  expectPoint(f.foot[1], 264, 182, "L2 foot");
}

// Converting NaN or a value out of range to an integer is undefined in C++, so truncateToInt16 has
// to deal with these first: NaN gives 0, values too large or too small give the nearest limit, and
// the rest are cut towards zero.
TEST(BugFigure, NonFiniteAndHugeValuesGiveDefinedPoints) {
  EXPECT_EQ(truncateToInt16(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(truncateToInt16(1e300), 32767);
  EXPECT_EQ(truncateToInt16(-std::numeric_limits<double>::infinity()), -32768);
  EXPECT_EQ(truncateToInt16(-2.9), -2);
  BugState b = bugAt500();
  b.x = std::numeric_limits<float>::quiet_NaN();
  b.footX[0] = 1e30f;
  const BugFigure f = computeBugFigure(b, kScale);
  // The foot point depends on footX and not on the body position, so it stops at the limit even
  // though b.x is NaN.
  EXPECT_EQ(f.foot[0].x, 32767);
}

// The screen pixel of a figure point drawn in the arena viewport.
uint8_t pixelAt(const platform::Screen& screen, PixelPoint p) {
  // The coordinates index the pixel array directly, so the point must lie inside the arena.
  return screen.pixels[p.y + 1][p.x + 1];
}

TEST(BugFigure, FootSquaresAndMouthLineFollowTheStates) {
  BugState b = bugAt500();
  auto screen = test::blankScreen();
  platform::setViewport(*screen, 1, 1, 478, 329, false);
  BugFigure f{};
  // f goes in empty and comes back holding the points just drawn; the checks below take the foot
  // positions from it.
  drawBug(*screen, f, b, 15, kScale);
  // L2's foot lies 8 pixels out on its hip line; a square would set the
  // pixels above and below the line's end.
  const PixelPoint foot = f.foot[1];
  EXPECT_EQ(pixelAt(*screen, foot), 15);
  EXPECT_EQ(pixelAt(*screen, {foot.x, static_cast<int16_t>(foot.y - 1)}), 0);
  // Two pixels above the mouth point (250, 192) nothing is drawn while mouthState is 0. The same
  // pixel is read again below with mouthState 1 and must then be set.
  EXPECT_EQ(pixelAt(*screen, {static_cast<int16_t>(250), static_cast<int16_t>(190)}), 0);

  for (int16_t& down : b.footDown) down = 1;
  b.mouthState = 1;
  screen = test::blankScreen();
  platform::setViewport(*screen, 1, 1, 478, 329, false);
  drawBug(*screen, f, b, 15, kScale);
  // A leg's line ends at the foot and can cover at most one of two opposite corners, so finding
  // both set shows that the square is there.
  for (int leg = 0; leg < 6; ++leg) {
    const PixelPoint p = f.foot[leg];
    EXPECT_EQ(pixelAt(*screen, {static_cast<int16_t>(p.x - 1), static_cast<int16_t>(p.y - 1)}), 15)
        << "leg " << leg;
    EXPECT_EQ(pixelAt(*screen, {static_cast<int16_t>(p.x + 1), static_cast<int16_t>(p.y + 1)}), 15)
        << "leg " << leg;
  }
  EXPECT_EQ(pixelAt(*screen, {static_cast<int16_t>(250), static_cast<int16_t>(190)}), 15);
}

TEST(BugFigure, EraseRemovesTheFigureDrawnLastAfterTheBugMoved) {
  BugState drawn = bugAt500();
  for (int16_t& down : drawn.footDown) down = 1;
  drawn.mouthState = 1;
  auto screen = test::blankScreen();
  platform::setViewport(*screen, 1, 1, 478, 329, false);
  BugFigure figure{};
  drawBug(*screen, figure, drawn, 15, kScale);

  BugState moved = drawn;
  moved.x = 700;
  moved.heading = 1.0f;
  moved.mouthState = 0;
  // The old state goes with the old figure, because moved no longer has the mouth line that must
  // be removed here.
  drawFigure(*screen, figure, drawn, 0);
  EXPECT_TRUE(test::regionBlank(*screen, 0, 0, 639, 349));
  drawBug(*screen, figure, moved, 15, kScale);
  EXPECT_EQ(figure.outline[1].x, computeBugFigure(moved, kScale).outline[1].x);
  // The moved bug is centred on column 700 / 2 = 350, clear of the old one around 250, so anything
  // found from column 300 on belongs to the new drawing.
  EXPECT_FALSE(test::regionBlank(*screen, 300, 0, 478, 329));
}

TEST(ArenaDrawing, PatchCircleAtItsCentreWithTruncatedRadius) {
  World world{};
  world.patchCount = 1;
  world.foodPatches[0] = {300, 400, 314};
  EXPECT_EQ(patchCentre(world.foodPatches[0], kScale).x, 150);
  EXPECT_EQ(patchCentre(world.foodPatches[0], kScale).y, 145);
  auto screen = test::blankScreen();
  platform::setViewport(*screen, 1, 1, 478, 329, true);
  // The radius is sqrt(99.95) = 9.997 and is cut to 9 pixels, so column 9 on either side is set
  // and column 10 is not. The centre stays blank because only the outline is drawn.
  drawPatch(*screen, world, 0, std::sqrt(314 / 3.14159), 7, kScale);
  EXPECT_EQ(screen->pixels[1 + 145][1 + 150 + 9], 7);
  EXPECT_EQ(screen->pixels[1 + 145][1 + 150 - 9], 7);
  EXPECT_EQ(screen->pixels[1 + 145][1 + 150 + 10], 0);
  EXPECT_EQ(screen->pixels[1 + 145][1 + 150], 0);
  // 9.99 is another value that is cut to 9, so it covers the same circle and erases it completely.
  drawPatch(*screen, world, 0, 9.99, 0, kScale);
  EXPECT_TRUE(test::regionBlank(*screen, 0, 0, 639, 349));
}

TEST(ArenaDrawing, BlockIsASolidBarAndLeavesAnEmptyFill) {
  World world{};
  world.blockCount = 1;
  world.blocks[0] = {100, 200};
  auto screen = test::blankScreen();
  platform::setViewport(*screen, 1, 1, 478, 329, true);
  // The corner (100, 200) gives x = 50 and y = 100 * 0.729927 = 72.99, cut to 72.
  drawBlocks(*screen, world, kScale);
  // The bar (50, 72)-(150, 109) in the viewport that starts at (1, 1).
  for (int y = 73; y <= 110; ++y) {
    EXPECT_EQ(screen->pixels[y][51], 7);
    EXPECT_EQ(screen->pixels[y][151], 7);
    EXPECT_EQ(screen->pixels[y][50], 0);
    EXPECT_EQ(screen->pixels[y][152], 0);
  }
  EXPECT_EQ(screen->pixels[72][100], 0);
  EXPECT_EQ(screen->pixels[111][100], 0);
  // The fill settings live in the screen and outlast the call, so a solid fill left behind would
  // carry over into later filled shapes.
  EXPECT_EQ(screen->graphics.fillPattern, platform::kEmptyFill);
  EXPECT_EQ(screen->graphics.fillColour, 0);
}

}  // namespace
}  // namespace bug
