/*
 * Projects the bug, food patches and blocks from arena units to viewport pixels and draws them.
 * computeBugFigure turns a bug state into pixel points and drawFigure strokes such points; drawBug
 * does both and leaves the points with the caller, who can draw them again without recomputing.
 * Every projection halves x and scales y by half of arenaYScale, so a change to one must be made
 * in all of them.
 */
#include "simulator/run/bug_drawing.h"

#include <cmath>

#include "platform/graphics.h"
#include "simulator/body/geometry.h"

namespace bug {

namespace {

// A body point of distance r and body angle phi around the centre; each
// offset is truncated before it is added.
PixelPoint bodyPoint(PixelPoint centre, PolarPoint point, float heading, float arenaYScale) {
  // Body angles are relative to the heading, so adding it turns the point with the bug. At a total
  // angle of 0, a distance of 21 gives the offset 10.5, cut to 10.
  const float angle = point.angle + heading;
  const double r = point.distance;
  return {
      truncateToInt16(centre.x + static_cast<double>(truncateToInt16(std::cos(angle) * r * 0.5))),
      truncateToInt16(centre.y + static_cast<double>(
                                     truncateToInt16(std::sin(angle) * arenaYScale * 0.5 * r)))};
}

PixelPoint arenaPoint(double u, double v, float arenaYScale) {
  return {truncateToInt16(u * 0.5), truncateToInt16(v * arenaYScale * 0.5)};
}

void line(platform::Screen& screen, PixelPoint from, PixelPoint to) {
  platform::drawLine(screen, from.x, from.y, to.x, to.y);
}

}  // namespace

BugFigure computeBugFigure(const BugState& b, float arenaYScale) {
  const BodyGeometry& g = bodyGeometry;
  const float h = b.heading;
  // The added 0.5 rounds the centre to the nearest pixel: x = 201 gives 100.5 + 0.5 = 101. The
  // points from arenaPoint are cut without it.
  const PixelPoint centre{truncateToInt16(b.x * 0.5 + 0.5),
                          truncateToInt16(b.y * 0.5 * arenaYScale + 0.5)};
  // Points fixed to the body are placed from the geometry and the heading. The mouth, feet and
  // tips have arena positions of their own in b, so they are only scaled.
  auto place = [&](PolarPoint point) { return bodyPoint(centre, point, h, arenaYScale); };

  BugFigure f{};
  f.mouth = arenaPoint(b.mouthX, b.mouthY, arenaYScale);
  f.head[0] = place(g.headSide[0]);
  f.head[1] = place(g.headRear);
  f.head[2] = place(g.headSide[1]);
  f.outline[0] = place(g.bodyFront[0]);
  f.outline[1] = place(g.bodyWaist[0]);
  f.outline[2] = place(g.bodyRear[0]);
  f.outline[3] = place(g.bodyRear[1]);
  f.outline[4] = place(g.bodyWaist[1]);
  f.outline[5] = place(g.bodyFront[1]);
  for (int side = 0; side < 2; ++side) {
    f.antennaBase[side] = place(g.antennaBase[side]);
    f.rearBase[side] = place(g.rearTipBase[side]);
    f.antennaTip[side] = arenaPoint(b.antennaTipX[side], b.antennaTipY[side], arenaYScale);
    f.rearTip[side] = arenaPoint(b.rearTipX[side], b.rearTipY[side], arenaYScale);
  }
  for (int leg = 0; leg < kLegCount; ++leg) {
    f.hip[leg] = place({g.hipDistance[leg], g.hipAngle[leg]});
    f.foot[leg] = arenaPoint(b.footX[leg], b.footY[leg], arenaYScale);
  }
  // The middle hips are the waist points, which lie at the same place.
  f.hip[1] = f.outline[1];
  f.hip[4] = f.outline[4];
  return f;
}

void drawFigure(platform::Screen& screen, const BugFigure& f, const BugState& b, uint8_t colour) {
  platform::setColour(screen, colour);
  // The mouth is repeated as the fifth point to close the head.
  const int head[10] = {f.mouth.x,   f.mouth.y,   f.head[0].x, f.head[0].y, f.head[1].x,
                        f.head[1].y, f.head[2].x, f.head[2].y, f.mouth.x,   f.mouth.y};
  platform::drawPolyline(screen, 5, head);
  // A set mouth state shows as a line through the head from mouth to rear.
  if (b.mouthState != 0) line(screen, f.mouth, f.head[1]);
  // The first point is not repeated here, so the outline stays open between the two front points.
  int body[12];
  for (int i = 0; i < 6; ++i) {
    body[2 * i] = f.outline[i].x;
    body[2 * i + 1] = f.outline[i].y;
  }
  platform::drawPolyline(screen, 6, body);
  for (int side = 0; side < 2; ++side) line(screen, f.antennaBase[side], f.antennaTip[side]);
  for (int side = 0; side < 2; ++side) line(screen, f.rearBase[side], f.rearTip[side]);
  for (int leg = 0; leg < kLegCount; ++leg) {
    line(screen, f.hip[leg], f.foot[leg]);
    if (b.footDown[leg] != 0) {
      // The corners lie one pixel either side of the foot, which marks a foot that is down.
      platform::drawRectangle(screen, f.foot[leg].x - 1, f.foot[leg].y - 1, f.foot[leg].x + 1,
                              f.foot[leg].y + 1);
    }
  }
}

// Overwrites figure, so a caller that still needs the previous points must use them before this
// call.
void drawBug(platform::Screen& screen, BugFigure& figure, const BugState& b, uint8_t colour,
             float arenaYScale) {
  figure = computeBugFigure(b, arenaYScale);
  drawFigure(screen, figure, b, colour);
}

PixelPoint patchCentre(const FoodPatch& patch, float arenaYScale) {
  return {static_cast<int16_t>(patch.x / 2), truncateToInt16(patch.y * arenaYScale / 2)};
}

void drawPatch(platform::Screen& screen, const World& world, int i, double radius, uint8_t colour,
               float arenaYScale) {
  const PixelPoint centre = patchCentre(world.foodPatches[i], arenaYScale);
  platform::setColour(screen, colour);
  platform::drawCircle(screen, centre.x, centre.y, truncateToInt16(radius));
}

void drawBlocks(platform::Screen& screen, const World& world, float arenaYScale) {
  platform::setFillStyle(screen, platform::kSolidFill, 7);
  // The second bound keeps a count larger than the table from reading past its end.
  for (int i = 0; i < world.blockCount && i < kMaxBlocks; ++i) {
    const Block& block = world.blocks[i];
    // Each edge is scaled from its own arena coordinate, so the drawn width can differ by a pixel
    // between blocks.
    platform::fillBar(screen, block.x / 2, truncateToInt16(block.y * arenaYScale / 2),
                      (block.x + kBlockWidth) / 2,
                      truncateToInt16((block.y + kBlockHeight) * arenaYScale / 2));
  }
  platform::setFillStyle(screen, platform::kEmptyFill, 0);
}

}  // namespace bug
