/*
 * Pins down the body's constant tables and the points computed from them when a run starts. The
 * table test compares bodyGeometry with literal values, exactly where one float rounding is
 * expected and within a few units in the last place elsewhere. The other tests take a fresh Trial,
 * let prepareBodyForRun fill in the bug and read the result back from sim.world.bug and sim.body.
 */
#include "simulator/body/geometry.h"

#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "simulator/body/body_mechanics.h"
#include "simulator/body/senses.h"
#include "simulator/core/simulation_tick.h"

namespace bug {
namespace {

TEST(Geometry, LegTablesHoldTheFloatValuesOfTheirExpressions) {
  const BodyGeometry& g = bodyGeometry;
  const float hipDistance[6] = {17, 12, 24.698177f, 17, 12, 24.698177f};
  const float hipAngle[6] = {1.0808390f, 0, -1.1978086f, 2.0607536f, 3.1415901f, 4.3393960f};
  const float legLength[6] = {17, 15, 17, 17, 15, 17};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(g.hipDistance[i], hipDistance[i]);
    EXPECT_FLOAT_EQ(g.hipAngle[i], hipAngle[i]);
    EXPECT_EQ(g.legLength[i], legLength[i]);
  }
  // The limits are exact float32 roundings of fractions of 3.14159.
  const double pi = 3.14159;
  // Each limit is worked out in double and rounded to float once. Arithmetic in float, or a more
  // exact pi, could change the last bit and fail the EXPECT_EQ below.
  const double forward[6] = {pi / 5, pi / 12, pi / 12, 0.8 * pi, pi * 11 / 12, pi * 11 / 12};
  const double backward[6] = {0, -pi / 12, -pi / 8, pi, pi * 13 / 12, pi * 9 / 8};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g.forwardLimit[i], static_cast<float>(forward[i])) << i;
    EXPECT_EQ(g.backwardLimit[i], static_cast<float>(backward[i])) << i;
  }
  EXPECT_EQ(g.hipAngle[4], 3.1415901f);
  EXPECT_EQ(g.mouthAngle, 1.5707951f);
  EXPECT_EQ(g.headRear.angle, 1.5707951f);
  EXPECT_EQ(g.bodyWaist[1].angle, 3.1415901f);
  EXPECT_EQ(g.bodyWaist[0].angle, 0.0f);
  EXPECT_FLOAT_EQ(g.antennaLength, 71.589104f);
  EXPECT_FLOAT_EQ(g.antennaAngle[1], 2.0032041f);
  EXPECT_FLOAT_EQ(g.rearTipAngle[0], -1.3397057f);
  EXPECT_FLOAT_EQ(g.rearTipBase[1].angle, -1.6373645f);
}

// Expected whole-number arena coordinates for one heading in radians, x at index 0 and y at index
// 1.
struct ProbeCase {
  float heading;
  int mouth[2], leftTip[2], rightTip[2], leftRear[2], rightRear[2];
};

TEST(Geometry, ProbePointsAtRunStartTruncateFromFloatAngles) {
  const ProbeCase cases[] = {
      {0.0f, {500, 528}, {530, 564}, {470, 564}, {507, 466}, {491, 466}},
      {static_cast<float>(45 * 3.14159 / 180),
       {479, 520},
       {475, 567},
       {432, 524},
       {529, 481},
       {518, 470}},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.heading);
    Trial sim;
    // The heading has to be set first, because prepareBodyForRun derives the points from it.
    // Turning by 45 degrees takes the mouth from (500, 528) to (479, 520): an offset of 20 and a
    // fraction each way gives 479.x and 520.x, and both lose their fraction.
    sim.world.bug.heading = c.heading;
    prepareBodyForRun(sim);
    const BugState& b = sim.world.bug;
    EXPECT_EQ(b.mouthX, c.mouth[0]);
    EXPECT_EQ(b.mouthY, c.mouth[1]);
    EXPECT_EQ(b.antennaTipX[0], c.leftTip[0]);
    EXPECT_EQ(b.antennaTipY[0], c.leftTip[1]);
    EXPECT_EQ(b.antennaTipX[1], c.rightTip[0]);
    EXPECT_EQ(b.antennaTipY[1], c.rightTip[1]);
    EXPECT_EQ(b.rearTipX[0], c.leftRear[0]);
    EXPECT_EQ(b.rearTipY[0], c.leftRear[1]);
    EXPECT_EQ(b.rearTipX[1], c.rightRear[0]);
    EXPECT_EQ(b.rearTipY[1], c.rightRear[1]);
  }
}

TEST(Geometry, RunStartPlacesFeetAtTheLegEndsWithLeftHipsOnTheLeft) {
  Trial sim;
  prepareBodyForRun(sim);
  const BugState& b = sim.world.bug;
  // Heading 0 faces +y, so the bug's left side is +x.
  EXPECT_NEAR(b.footX[0], 500 + 8 + 17, 1e-3);
  EXPECT_NEAR(b.footY[0], 500 + 15, 1e-3);
  // Hip 4 lies 12 from the centre and its leg reaches 15 further, so x is 473. The angle 3.14159
  // falls short of pi by about 2.7e-6, which shifts the foot by less than 1e-4, inside the
  // tolerance.
  EXPECT_NEAR(b.footX[4], 500 - 12 - 15, 1e-3);
  EXPECT_NEAR(b.footY[4], 500, 1e-3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b.footDown[i], 1);
  EXPECT_EQ(sim.body.legAngle[0], 0.0f);
  EXPECT_EQ(sim.body.legAngle[5], 3.1415901f);
}

}  // namespace
}  // namespace bug
