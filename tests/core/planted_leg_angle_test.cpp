#include "simulator/body/planted_leg_angle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "xorshift_random.h"

namespace bug {
namespace {

// The float that the library's arc tangent gives for the offset.
uint32_t exactBits(double dy, double dx, float heading) {
  return std::bit_cast<uint32_t>(legAngleOfArcTangent(std::atan2(dy, dx), heading));
}

using Random = scenes::XorshiftRandom;

TEST(PlantedLegAngle, WalkingOverAFootGivesTheLibraryCallsFloatEveryTick) {
  // A foot 5 to 40 units from its hip, all round, the hip moving by small
  // steps with now and then a push-back jump, a pause or a turn of heading;
  // the offsets cross both axes, so the angle's sign and its wrap at pi flip.
  Random r;
  int ticks = 0, estimated = 0;
  for (int walk = 0; walk < 400; ++walk) {
    AngleCache cache;
    const double length = r.between(5, 40);
    const double start = r.between(-3.3, 3.3);
    double dx = length * std::cos(start), dy = length * std::sin(start);
    float heading = static_cast<float>(r.between(0, 6.28318));
    for (int t = 0; t < 500; ++t, ++ticks) {
      const double kind = r.next();
      const double step = kind < 0.02 ? 2.5 : kind < 0.1 ? 0.0 : r.between(0, 0.15);
      const double direction = r.between(0, 6.3);
      dx = static_cast<float>(dx + step * std::cos(direction));
      dy = static_cast<float>(dy + step * std::sin(direction));
      if (kind > 0.97) heading = static_cast<float>(r.between(0, 6.28318));
      const float angle = plantedLegAngle(cache, dy, dx, heading);
      ASSERT_EQ(std::bit_cast<uint32_t>(angle), exactBits(dy, dx, heading))
          << "walk " << walk << " tick " << t << " offset " << dx << " " << dy;
      estimated += !cache.exact;
    }
  }
  // Most ticks take the estimate; the test would pass but prove little if
  // every tick called the library.
  EXPECT_GT(estimated, ticks * 9 / 10);
}

TEST(PlantedLegAngle, AnAngleOnAFloatRoundingBoundaryCallsTheLibrary) {
  // Offsets whose angle less the heading lies (to within a few units in the
  // last place of a double) halfway between two floats: only the library's
  // own bits decide the float, so the estimate must give way to the call.
  Random r;
  int called = 0;
  for (int n = 0; n < 2000; ++n) {
    AngleCache cache;
    const float heading = static_cast<float>(r.between(0, 6.28318));
    const double length = r.between(5, 40);
    double angle = r.between(0.1, 3.0);
    const double dx0 = length * std::cos(angle), dy0 = length * std::sin(angle);
    plantedLegAngle(cache, dy0, dx0, heading);
    // Nudge the angle onto the midpoint between the float below and above.
    const float below = static_cast<float>(angle - heading);
    const float above = std::nextafter(below, std::numeric_limits<float>::infinity());
    angle = (double(below) + double(above)) / 2 + heading;
    const double dx = length * std::cos(angle), dy = length * std::sin(angle);
    const float result = plantedLegAngle(cache, dy, dx, heading);
    ASSERT_EQ(std::bit_cast<uint32_t>(result), exactBits(dy, dx, heading)) << n;
    called += cache.exact;
  }
  EXPECT_GT(called, 1900);
}

TEST(PlantedLegAngle, OddOffsetsGiveTheLibraryCallsFloat) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = 1e-300, huge = 1e300;
  // Pairs of successive offsets (dx, dy): zeros of either sign, the negative
  // x axis on either side, subnormal, huge, infinite and NaN components.
  const struct {
    double dx0, dy0, dx1, dy1;
  } cases[] = {
      {10, 0.0, 10, -0.0},
      {10, -0.0, 10, 0.0},
      {0, 0, 0, 0},
      {0, 0, 10, 1},
      {-10, 1e-9, -10, 0.0},
      {-10, 0.0, -10, -0.0},
      {-10, -1e-9, -10, 1e-9},
      {tiny, tiny, tiny, 2 * tiny},
      {5e-324, 0, 5e-324, 5e-324},
      {huge, huge, huge, 0.99 * huge},
      {10, 1, inf, 1},
      {10, 1, nan, 1},
      {nan, 1, 10, 1},
      {1.5e-160, 1e-160, 1.5e-160, 1.01e-160},
      {3e-162, 2e-162, 3.01e-162, 2e-162},
      {10, 1, 10, -inf},
      {1e-5, 1e-5, 1e-5, 1.0001e-5},
      {10, 1e-17, 10, -1e-17},
  };
  for (const float heading : {0.0f, 1.0f, 6.28f}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.dx0 << " " << c.dy0 << " -> " << c.dx1 << " " << c.dy1
                                      << " at " << heading);
      AngleCache cache;
      EXPECT_EQ(std::bit_cast<uint32_t>(plantedLegAngle(cache, c.dy0, c.dx0, heading)),
                exactBits(c.dy0, c.dx0, heading));
      EXPECT_EQ(std::bit_cast<uint32_t>(plantedLegAngle(cache, c.dy1, c.dx1, heading)),
                exactBits(c.dy1, c.dx1, heading));
      EXPECT_EQ(std::bit_cast<uint32_t>(plantedLegAngle(cache, c.dy1, c.dx1, heading)),
                exactBits(c.dy1, c.dx1, heading));
    }
  }
}

}  // namespace
}  // namespace bug
