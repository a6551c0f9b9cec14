#include "simulator/body/body_mechanics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "simulator/body/body_point.h"
#include "simulator/body/geometry.h"
#include "simulator/core/simulation_tick.h"

namespace bug {
namespace {

// A bug at run start, its forces and feet set by hand instead of by neurons.
struct BodyFixture : ::testing::Test {
  Trial sim;
  BugState& bug = sim.world.bug;
  BodyValues& body = sim.body;

  void place(float x, float y, float heading) {
    bug.x = x;
    bug.y = y;
    bug.heading = heading;
    prepareBodyForRun(sim);
    startBodyTick(sim.world.bug, sim.body);
  }
  void liftAllBut(int planted) {
    for (int i = 0; i < 6; ++i) bug.footDown[i] = i == planted ? 1 : 0;
  }
};

TEST_F(BodyFixture, WithoutForcesNothingMoves) {
  place(500, 500, 1.0f);
  BugState before = bug;
  float angles[6];
  for (int i = 0; i < 6; ++i) angles[i] = body.legAngle[i];
  for (int t = 0; t < 10; ++t) {
    startBodyTick(sim.world.bug, sim.body);
    moveBody(sim.world, sim.body, sim.bodyCache);
  }
  EXPECT_EQ(bug.x, before.x);
  EXPECT_EQ(bug.y, before.y);
  EXPECT_EQ(bug.heading, before.heading);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(bug.footX[i], before.footX[i]);
    EXPECT_EQ(bug.footY[i], before.footY[i]);
    EXPECT_NEAR(body.legAngle[i], angles[i], 1e-5);
  }
}

TEST_F(BodyFixture, OnePlantedLegPushesTheBugAlongItsHeading) {
  place(500, 500, 0.0f);
  liftAllBut(1);
  body.backwardForce[1] = 10;
  body.backwardForce[0] = 50;  // lifted legs do not propel
  float footX = bug.footX[1], footY = bug.footY[1];
  moveBody(sim.world, sim.body, sim.bodyCache);
  EXPECT_EQ(bug.x, 500.0f);
  EXPECT_EQ(bug.y, static_cast<float>(500 + 5 * double(timeStep)));
  // The planted foot stays where it is while the body moves over it.
  EXPECT_EQ(bug.footX[1], footX);
  EXPECT_EQ(bug.footY[1], footY);

  place(500, 500, static_cast<float>(kHalfPi));  // facing left: -x
  liftAllBut(4);
  body.backwardForce[4] = 10;
  moveBody(sim.world, sim.body, sim.bodyCache);
  EXPECT_NEAR(bug.x, 500 - 0.025, 1e-4);
  EXPECT_NEAR(bug.y, 500, 1e-4);
}

TEST_F(BodyFixture, FrontLateralForcesTurnMiddleOnesShiftHindOnesDoNothing) {
  const struct {
    int leg;
    bool planted;
    float heading;  // after one tick from heading 0
    float x;
  } cases[] = {
      {0, true, static_cast<float>(double(timeStep)), 500.0f},
      {3, true, static_cast<float>(-double(timeStep) + kTwoPi), 500.0f},
      {0, false, 0.0f, 500.0f},
      {2, true, 0.0f, 500.0f},
      {5, true, 0.0f, 500.0f},
      // Side shift toward the right side, which is -x at heading 0.
      {1, true, 0.0f, static_cast<float>(500 - 2 * 6 * double(timeStep))},
      {4, true, 0.0f, static_cast<float>(500 + 2 * 6 * double(timeStep))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leg);
    place(500, 500, 0.0f);
    bug.footDown[c.leg] = c.planted ? 1 : 0;
    body.lateralForce[c.leg] = 6;
    moveBody(sim.world, sim.body, sim.bodyCache);
    EXPECT_EQ(bug.heading, c.heading);
    EXPECT_EQ(bug.x, c.x);
  }
}

TEST_F(BodyFixture, AntennaTouchesPushBackAndSetTheContactAngle) {
  const struct {
    const char* wall;
    float x, y, heading;
    float pushedX, pushedY;
    double angle;
  } cases[] = {
      {"left", 30, 500, 1.2f, 32.5f, 500, 1.2},
      {"bottom", 500, 870, 0.4f, 500, 867.5f, kHalfPi - double(0.4f)},
      {"top", 500, 30, 3.44159f, 500, 32.5f, kThreeHalfPi - double(3.44159f)},
      {"right", 930, 500, 4.0f, 927.5f, 500, double(4.0f) - kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wall);
    place(c.x, c.y, c.heading);
    moveBody(sim.world, sim.body, sim.bodyCache);
    EXPECT_EQ(bug.x, c.pushedX);
    EXPECT_EQ(bug.y, c.pushedY);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(body.antennaContact[k], 1);
      EXPECT_FLOAT_EQ(body.contactAngle[k], static_cast<float>(c.angle));
    }
  }
}

TEST_F(BodyFixture, WhileTheHoldCounterRunsATouchPushesButRaisesNoContact) {
  place(30, 500, 1.2f);
  body.contactHold[0] = 5;
  body.contactAngle[0] = 0.25f;
  moveBody(sim.world, sim.body, sim.bodyCache);
  EXPECT_EQ(bug.x, 32.5f);
  EXPECT_EQ(body.antennaContact[0], 0);
  EXPECT_EQ(body.contactAngle[0], 0.25f);
  EXPECT_EQ(body.antennaContact[1], 1);
}

TEST_F(BodyFixture, NarrowGapBetweenBlocks) {
  // Bug at (500, 500) facing +y: antenna tips at (530, 564) and (470, 564).
  // The left tip meets the left face of a block on the left side of the bug's
  // path and the right tip the right face of one on the other side.
  World& world = sim.world;
  world.blockCount = 2;
  world.blocks[0] = {520, 500};
  world.blocks[1] = {280, 500};
  {
    SCOPED_TRACE("the x pushes cancel: the bug stays put and does not step forward");
    place(500, 500, 0.0f);
    liftAllBut(1);
    body.backwardForce[1] = 10;
    moveBody(sim.world, sim.body, sim.bodyCache);
    EXPECT_EQ(body.antennaContact[0], 1);
    EXPECT_EQ(body.antennaContact[1], 1);
    EXPECT_EQ(bug.x, 500.0f);
    EXPECT_EQ(bug.y, 500.0f);
  }
  {
    SCOPED_TRACE("a block ahead as well: no x step, pushed back in y");
    world.blockCount = 3;
    world.blocks[2] = {400, 566};
    place(500, 500, 0.0f);
    liftAllBut(1);
    body.backwardForce[1] = 10;
    moveBody(sim.world, sim.body, sim.bodyCache);
    EXPECT_EQ(bug.x, 500.0f);
    EXPECT_EQ(bug.y, 497.5f);
  }
}

TEST_F(BodyFixture, RearTipsUseTheWiderBlockFaceAndNeverTouch) {
  // Heading pi: the bug faces -y, its rear tips lie 34 units below it; the
  // left one (bug's left is -x now) at x - 8.
  place(500, 300, static_cast<float>(kPi));
  const int rearX = bug.rearTipX[0];
  const int rearY = bug.rearTipY[0];
  ASSERT_LT(rearX, 500);
  // A block left of the centre whose right face lies two units short of the
  // rear tip: the rear tip's test reaches it, an antenna tip's would not.
  sim.world.blockCount = 1;
  sim.world.blocks[0] = {static_cast<int16_t>(rearX - 202), static_cast<int16_t>(rearY - 50)};
  moveBody(sim.world, sim.body, sim.bodyCache);
  EXPECT_EQ(bug.x, 502.5f);
  EXPECT_EQ(body.antennaContact[0], 0);
  EXPECT_EQ(body.antennaContact[1], 0);
}

// The push of one probe point by one block, straight from the face rules:
// side faces in the block's rows, end faces in its columns, the far side face
// one unit further out for the rear tips.
int blockPushX(const Block& b, int tx, int ty, double nx, int rearExtra) {
  if (ty < b.y || ty > b.y + kBlockHeight) return 0;
  if (b.x > nx && tx >= b.x - 1) return -1;
  if (b.x + kBlockWidth < nx && tx <= b.x + 201 + rearExtra) return 1;
  return 0;
}

int blockPushY(const Block& b, int tx, int ty, double ny) {
  if (tx < b.x || tx > b.x + kBlockWidth) return 0;
  if (b.y > ny && ty >= b.y - 2) return -1;
  if (b.y + kBlockHeight < ny && ty <= b.y + 102) return 1;
  return 0;
}

// The wall's push of a point at (or beyond) the line x = 0, x = 956, y = 0
// or y = 902.
int wallPush(int t, int far) {
  return t <= 0 ? 1 : (t >= far ? -1 : 0);
}

TEST_F(BodyFixture, EveryPointOnOrBeyondAWallOrBlockFaceIsPushedFromEverySide) {
  // A bug standing still at many headings, placed so that one of its probe
  // points lands on a row or column at a wall, at a face or edge of one block
  // or one unit off it (or anywhere near the block): it is pushed back exactly
  // when one of its four probe points meets a wall or face, whichever point
  // lies outermost.
  const Block block{400, 400};
  const int columns[] = {0, 1, 955, 956, 399, 400, 600, 601, 602, -1};
  const int rows[] = {0, 1, 901, 902, 398, 400, 500, 502, -1};
  uint32_t seed = 12345;
  auto next = [&seed](int count) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(count));
  };
  auto fraction = [&next] { return next(1000) / 1000.0; };
  int pushes = 0;
  for (int n = 0; n < 60000; ++n) {
    const float heading = static_cast<float>(kTwoPi * fraction());
    const Direction d = directionOfHeading(heading);
    const int point = next(4);
    const Point offset =
        point < 2
            ? offsetOf(d, bodyGeometry.antennaLength, bodyGeometry.antennaDirection[point])
            : offsetOf(d, bodyGeometry.rearTipDistance, bodyGeometry.rearTipDirection[point - 2]);
    int tx = columns[next(10)], ty = rows[next(9)];
    if (tx == -1) tx = 330 + next(340);
    if (ty == -1) ty = 330 + next(240);
    const float x = static_cast<float>(tx + fraction() - offset.x);
    const float y = static_cast<float>(ty + fraction() - offset.y);
    sim.world.blockCount = 1;
    sim.world.blocks[0] = block;
    place(x, y, heading);
    int pushX = 0, pushY = 0;
    for (int k = 0; k < 2; ++k) {
      pushX += blockPushX(block, bug.antennaTipX[k], bug.antennaTipY[k], x, 0);
      pushY += blockPushY(block, bug.antennaTipX[k], bug.antennaTipY[k], y);
      pushX += blockPushX(block, bug.rearTipX[k], bug.rearTipY[k], x, 1);
      pushY += blockPushY(block, bug.rearTipX[k], bug.rearTipY[k], y);
      pushX += wallPush(bug.antennaTipX[k], kArenaRight) + wallPush(bug.rearTipX[k], kArenaRight);
      pushY += wallPush(bug.antennaTipY[k], kArenaBottom) + wallPush(bug.rearTipY[k], kArenaBottom);
    }
    moveBody(sim.world, sim.body, sim.bodyCache);
    pushes += pushX != 0 || pushY != 0;
    ASSERT_EQ(bug.x, static_cast<float>(x + (pushX > 0) * 2.5 - (pushX < 0) * 2.5))
        << x << " " << y << " " << heading;
    ASSERT_EQ(bug.y, static_cast<float>(y + (pushY > 0) * 2.5 - (pushY < 0) * 2.5))
        << x << " " << y << " " << heading;
  }
  EXPECT_GT(pushes, 10000);
}

TEST_F(BodyFixture, ALiftedLegIsClampedToItsForwardLimitThenSwings) {
  place(500, 500, 0.0f);
  bug.footDown[0] = 0;
  bug.footDown[3] = 0;
  body.legAngle[0] = 0.8f;
  body.legAngle[3] = 2.0f;
  moveBody(sim.world, sim.body, sim.bodyCache);
  EXPECT_EQ(body.legAngle[0], bodyGeometry.forwardLimit[0]);
  EXPECT_EQ(body.legAngle[3], bodyGeometry.forwardLimit[3]);
  // Still lifted: both force types swing the leg forward, without a clamp.
  startBodyTick(sim.world.bug, sim.body);
  body.forwardForce[0] = 2;
  body.backwardForce[0] = 1;
  body.forwardForce[3] = 3;
  moveBody(sim.world, sim.body, sim.bodyCache);
  double swing = 3 * double(timeStep) * kPi / 15;
  EXPECT_EQ(body.legAngle[0], static_cast<float>(bodyGeometry.forwardLimit[0] + swing));
  EXPECT_EQ(body.legAngle[3], static_cast<float>(bodyGeometry.forwardLimit[3] - swing));
  // The foot hangs at the leg's end.
  double angle = double(body.legAngle[0]) + bug.heading;
  EXPECT_NEAR(bug.footX[0], 500 + 17 * std::cos(1.0808390) + 17 * std::cos(angle), 1e-3);
}

TEST_F(BodyFixture, PlantedLegAnglesStayInTheirSidesRanges) {
  place(500, 500, 6.2f);
  for (int t = 0; t < 200; ++t) {
    startBodyTick(sim.world.bug, sim.body);
    body.lateralForce[0] = 6;
    body.backwardForce[0] = 4;
    moveBody(sim.world, sim.body, sim.bodyCache);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GT(body.legAngle[i], -kPi);
      EXPECT_LE(body.legAngle[i], kPi);
    }
    for (int i = 3; i < 6; ++i) {
      EXPECT_GE(body.legAngle[i], 0);
      EXPECT_LT(body.legAngle[i], kTwoPi);
    }
    EXPECT_GE(bug.heading, 0.0f);
    EXPECT_LT(bug.heading, kTwoPi);
  }
}

TEST_F(BodyFixture, AbsurdForcesLeaveAFinitePoseInsideTheWalls) {
  place(500, 500, 0.5f);
  for (int t = 0; t < 2000; ++t) {
    startBodyTick(sim.world.bug, sim.body);
    bug.footDown[1] = t % 2;
    for (int i = 0; i < 6; ++i) {
      body.backwardForce[i] = 3e38;
      body.lateralForce[i] = i == 0 ? 3e38 : 0;
    }
    moveBody(sim.world, sim.body, sim.bodyCache);
    ASSERT_TRUE(std::isfinite(bug.x) && std::isfinite(bug.y) && std::isfinite(bug.heading));
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(std::isfinite(bug.footX[i]) && std::isfinite(bug.footY[i])) << i;
      ASSERT_TRUE(std::isfinite(body.legAngle[i]));
    }
  }
  EXPECT_GT(bug.x, 0);
  EXPECT_LT(bug.x, kArenaRight);
}

}  // namespace
}  // namespace bug
