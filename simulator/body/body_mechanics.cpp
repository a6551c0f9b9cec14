#include "simulator/body/body_mechanics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "simulator/body/body_cache.h"
#include "simulator/body/body_point.h"
#include "simulator/body/geometry.h"
#include "simulator/body/lifted_foot.h"
#include "simulator/body/planted_leg_angle.h"
#include "simulator/common/constants.h"
#include "simulator/common/conversions.h"

namespace bug {
namespace {

enum class Surface { leftSide, rightSide, top, bottom };

// The four probe points at a pose, truncated into the bug's integer fields.
void placeProbePoints(BugState& bug, double x, double y, const HeadingPose& pose) {
  for (int k = 0; k < 2; ++k) {
    Point tip = placeAt(x, y, pose.antennaTip[k]);
    bug.antennaTipX[k] = truncateToInt16(tip.x);
    bug.antennaTipY[k] = truncateToInt16(tip.y);
    Point rear = placeAt(x, y, pose.rearTip[k]);
    bug.rearTipX[k] = truncateToInt16(rear.x);
    bug.rearTipY[k] = truncateToInt16(rear.y);
  }
}

// The foot at the end of a leg at run start.
void placeFoot(BugState& bug, const BodyValues& body, int leg, Point hip) {
  const double angle = double(body.legAngle[leg]) + bug.heading;
  const double length = bodyGeometry.legLength[leg];
  bug.footX[leg] = static_cast<float>(hip.x + length * std::cos(angle));
  bug.footY[leg] = static_cast<float>(hip.y + length * std::sin(angle));
}

Point hipOf(const BugState& bug, const HeadingPose& pose, int leg) {
  return placeAt(bug.x, bug.y, pose.hip[leg]);
}

// The angle between the heading h and a touched surface: pi/2 head-on, 0
// when running parallel.
double contactAngleFor(Surface surface, double h) {
  switch (surface) {
    case Surface::leftSide:
      if (h <= kHalfPi) return h;
      if (h <= kThreeHalfPi) return kPi - h;
      return kTwoPi - h;
    case Surface::rightSide:
      if (h < kHalfPi) return -h;
      if (h <= kThreeHalfPi) return h - kPi;
      return kTwoPi - h;
    case Surface::top:
      return h <= kPi ? h - kHalfPi : kThreeHalfPi - h;
    case Surface::bottom:
      return h <= kPi ? kHalfPi - h : h - kThreeHalfPi;
  }
  return 0.0;
}

// The push counts of one collision test, and whether any probe point met a
// wall or block at all: opposite pushes cancel in the counts, but a bug that
// touched anything still does not take its tentative position.
struct Collision {
  int16_t pushX = 0;
  int16_t pushY = 0;
  bool touched = false;
};

void push(Collision& c, int dx, int dy) {
  c.pushX = static_cast<int16_t>(c.pushX + dx);
  c.pushY = static_cast<int16_t>(c.pushY + dy);
  c.touched = true;
}

void touch(BodyValues& body, int side, Surface surface, float heading) {
  if (body.contactHold[side] != 0) return;
  body.antennaContact[side] = 1;
  body.contactAngle[side] = static_cast<float>(contactAngleFor(surface, heading));
}

// The box around the four probe points of a collision test.
struct ProbeBox {
  int left, right, top, bottom;
};

ProbeBox probeBox(const BugState& bug) {
  ProbeBox box{bug.antennaTipX[0], bug.antennaTipX[0], bug.antennaTipY[0], bug.antennaTipY[0]};
  auto include = [&box](int x, int y) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  };
  include(bug.antennaTipX[1], bug.antennaTipY[1]);
  for (int k = 0; k < 2; ++k) include(bug.rearTipX[k], bug.rearTipY[k]);
  return box;
}

// The blocks that may act on a probe point, in block order. A block pushes a
// point only when the point lies in its rows and at or beyond the side face
// the bug's centre (nx, ny) is on, or in its columns and at or beyond that
// top or bottom face. The tests below are those of testProbe with every point
// widened to the box around all four, so a block they rule out acts on none.
struct NearBlocks {
  int count = 0;
  int index[kMaxBlocks];
};

NearBlocks nearBlocks(const World& world, const ProbeBox& box, double nx, double ny) {
  NearBlocks near;
  const int blockCount = countInUse(world.blockCount, kMaxBlocks);
  for (int j = 0; j < blockCount; ++j) {
    const int bx = world.blocks[j].x;
    const int by = world.blocks[j].y;
    const bool rows = box.bottom >= by && box.top <= by + kBlockHeight;
    const bool columns = box.right >= bx && box.left <= bx + kBlockWidth;
    const bool sideFace =
        (bx > nx && box.right >= bx - 1) || (bx + kBlockWidth < nx && box.left <= bx + 202);
    const bool endFace =
        (by > ny && box.bottom >= by - 2) || (by + kBlockHeight < ny && box.top <= by + 102);
    if ((rows && sideFace) || (columns && endFace)) near.index[near.count++] = j;
  }
  return near;
}

// True when no probe point lies on or beyond a wall and no block is near:
// then no test can push or touch.
bool clearOfEverything(const ProbeBox& box, const NearBlocks& near) {
  return near.count == 0 && box.left > 0 && box.right < kArenaRight && box.top > 0 &&
         box.bottom < kArenaBottom;
}

// Tests one probe point against the walls and the near blocks; only the
// antenna tips (side >= 0) touch. The rear tips' far block face lies one unit
// further out.
void testProbe(Collision& c, BodyValues& body, const World& world, const NearBlocks& near, int tx,
               int ty, double nx, double ny, int side, int rearExtra, float heading) {
  auto touchIf = [&](Surface surface) {
    if (side >= 0) touch(body, side, surface, heading);
  };
  if (tx <= 0) {
    push(c, 1, 0);
    touchIf(Surface::leftSide);
  } else if (tx >= kArenaRight) {
    push(c, -1, 0);
    touchIf(Surface::rightSide);
  }
  if (ty <= 0) {
    push(c, 0, 1);
    touchIf(Surface::top);
  } else if (ty >= kArenaBottom) {
    push(c, 0, -1);
    touchIf(Surface::bottom);
  }
  for (int n = 0; n < near.count; ++n) {
    const int bx = world.blocks[near.index[n]].x;
    const int by = world.blocks[near.index[n]].y;
    bool inRows = by <= ty && ty <= by + kBlockHeight;
    if (bx > nx && tx >= bx - 1 && inRows) {
      push(c, -1, 0);
      touchIf(Surface::rightSide);
    } else if (bx + kBlockWidth < nx && tx <= bx + 201 + rearExtra && inRows) {
      push(c, 1, 0);
      touchIf(Surface::leftSide);
    }
    bool inColumns = bx <= tx && tx <= bx + kBlockWidth;
    if (by > ny && ty >= by - 2 && inColumns) {
      push(c, 0, -1);
      touchIf(Surface::bottom);
    } else if (by + kBlockHeight < ny && ty <= by + 102 && inColumns) {
      push(c, 0, 1);
      touchIf(Surface::top);
    }
  }
}

int sign(int value) {
  return (value > 0) - (value < 0);
}

// Brings an angle into the range [low, low + 2 pi) or (low, low + 2 pi] by
// whole turns. A value many turns out (only an absurd turn rate makes one)
// is first reduced by the remainder, so the loop always ends.
float reduceLeftLeg(float angle) {
  if (std::fabs(angle) > 64.0f) angle = static_cast<float>(std::remainder(double(angle), kTwoPi));
  while (angle > kPi) angle = static_cast<float>(angle - kTwoPi);
  while (angle <= -kPi) angle = static_cast<float>(angle + kTwoPi);
  return angle;
}

float reduceRightLeg(float angle) {
  if (std::fabs(angle) > 64.0f) angle = static_cast<float>(std::remainder(double(angle), kTwoPi));
  while (angle < 0) angle = static_cast<float>(angle + kTwoPi);
  while (angle >= kTwoPi) angle = static_cast<float>(angle - kTwoPi);
  return angle;
}

void moveLegs(BugState& bug, BodyValues& body, BodyCache& cache, const HeadingPose& pose) {
  const double dt = timeStep;
  for (int i = 0; i < kLegCount; ++i) {
    const bool left = i <= 2;
    const Point hip = hipOf(bug, pose, i);
    if (body.prevFootDown[i] != 0 && bug.footDown[i] != 0) {
      const float angle = plantedLegAngle(cache.legAngle[i], bug.footY[i] - hip.y,
                                          bug.footX[i] - hip.x, bug.heading);
      body.legAngle[i] = left ? reduceLeftLeg(angle) : reduceRightLeg(angle);
      continue;
    }
    float angle = body.legAngle[i];
    const float limit = bodyGeometry.forwardLimit[i];
    if (body.prevFootDown[i] != 0 && (left ? angle > limit : angle < limit)) angle = limit;
    double swing = (body.forwardForce[i] + body.backwardForce[i]) * dt * kPi / 15;
    const double swung = left ? angle + swing : angle - swing;
    // An angle that would overflow (only absurd forces swing that far) stays.
    if (std::fabs(swung) <= std::numeric_limits<float>::max()) angle = static_cast<float>(swung);
    body.legAngle[i] = angle;
    const FootPoint foot = liftedFoot(cache.liftedFoot[i], hip, bodyGeometry.legLength[i],
                                      double(angle) + bug.heading);
    bug.footX[i] = foot.x;
    bug.footY[i] = foot.y;
  }
}

}  // namespace

void startBodyTick(const BugState& bug, BodyValues& body) {
  for (int i = 0; i < kLegCount; ++i) {
    body.prevFootDown[i] = bug.footDown[i];
    body.forwardForce[i] = 0.0;
    body.backwardForce[i] = 0.0;
    body.lateralForce[i] = 0.0;
  }
}

Direction moveBody(World& world, BodyValues& body, BodyCache& cache, bool& touched) {
  BugState& bug = world.bug;
  const double dt = timeStep;
  const double x = bug.x;
  const double y = bug.y;
  const double h = bug.heading;

  double s = 0.0;
  for (int i = 0; i < kLegCount; ++i) {
    if (bug.footDown[i] != 0) s += body.backwardForce[i] - body.forwardForce[i];
  }
  s = s / 2;
  const double turn =
      (bug.footDown[0] * body.lateralForce[0] - bug.footDown[3] * body.lateralForce[3]) / 6;
  const Direction old = cachedPose(cache.heading, bug.heading).direction;
  const double sinH = old.s;
  const double cosH = old.c;
  double nx = x - sinH * s * dt;
  double ny = y + cosH * s * dt;
  const double side =
      2 * (bug.footDown[1] * body.lateralForce[1] - bug.footDown[4] * body.lateralForce[4]);
  nx = nx - cosH * side * dt;
  ny = ny - sinH * side * dt;

  const double turned = h + dt * turn;
  // A heading beyond the float range (only an absurd turn rate makes one) is
  // reduced by whole turns first.
  float heading = std::fabs(turned) <= std::numeric_limits<float>::max()
                      ? static_cast<float>(turned)
                      : static_cast<float>(std::remainder(turned, kTwoPi));
  if (heading < 0) heading = static_cast<float>(heading + kTwoPi);
  if (heading >= kTwoPi) heading = static_cast<float>(heading - kTwoPi);
  bug.heading = heading;
  const HeadingPose& pose = cachedPose(cache.heading, heading);

  placeProbePoints(bug, nx, ny, pose);
  const ProbeBox box = probeBox(bug);
  const NearBlocks near = nearBlocks(world, box, nx, ny);
  Collision c;
  body.antennaContact[0] = 0;
  body.antennaContact[1] = 0;
  if (!clearOfEverything(box, near)) {
    for (int k = 0; k < 2; ++k) {
      testProbe(c, body, world, near, bug.antennaTipX[k], bug.antennaTipY[k], nx, ny, k, 0,
                heading);
      testProbe(c, body, world, near, bug.rearTipX[k], bug.rearTipY[k], nx, ny, -1, 1, heading);
    }
  }

  touched = c.touched;
  if (c.touched) {
    bug.x = static_cast<float>(x + sign(c.pushX) * 2.5);
    bug.y = static_cast<float>(y + sign(c.pushY) * 2.5);
    placeProbePoints(bug, bug.x, bug.y, pose);
  } else {
    bug.x = static_cast<float>(nx);
    bug.y = static_cast<float>(ny);
  }
  moveLegs(bug, body, cache, pose);
  return pose.direction;
}

void prepareLegsForRun(BugState& bug, BodyValues& body) {
  const HeadingPose pose = poseOfHeading(bug.heading);
  for (int i = 0; i < kLegCount; ++i) {
    body.legAngle[i] = i <= 2 ? 0.0f : static_cast<float>(kPi);
    bug.footDown[i] = 1;
    placeFoot(bug, body, i, hipOf(bug, pose, i));
  }
  placeProbePoints(bug, bug.x, bug.y, pose);
  // On purpose: "The first tick of a run" (docs/behaviour-on-purpose.md).
  body.contactHold[0] = 0;
  body.contactHold[1] = 0;
}

}  // namespace bug
