#include "simulator/body/lifted_foot.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "xorshift_random.h"

namespace bug {
namespace {

uint32_t bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

// The foot as the library calls give it.
FootPoint exactFoot(Point hip, double length, double angle) {
  return {static_cast<float>(hip.x + length * std::cos(angle)),
          static_cast<float>(hip.y + length * std::sin(angle))};
}

using Random = scenes::XorshiftRandom;

TEST(LiftedFoot, ASwingingLegGivesTheLibraryCallsFloatsEveryTick) {
  // A leg of length 15 or 17 swinging by small steps either way, now and
  // then pausing or jumping, its hip moving over the arena.
  Random r;
  int ticks = 0, estimated = 0;
  for (int swing = 0; swing < 400; ++swing) {
    FootCache cache;
    const double length = swing % 2 ? 15 : 17;
    double angle = r.between(-7, 14);
    Point hip{r.between(-5, 960), r.between(-5, 905)};
    for (int t = 0; t < 300; ++t, ++ticks) {
      const double kind = r.next();
      angle = static_cast<float>(angle) +
              static_cast<double>(static_cast<float>(kind < 0.02  ? 0.5
                                                     : kind < 0.1 ? 0.0
                                                                  : r.between(-0.012, 0.012)));
      hip.x += r.between(-0.05, 0.05);
      hip.y += r.between(-0.05, 0.05);
      const FootPoint foot = liftedFoot(cache, hip, length, angle);
      const FootPoint exact = exactFoot(hip, length, angle);
      ASSERT_EQ(bits(foot.x), bits(exact.x)) << swing << " " << t;
      ASSERT_EQ(bits(foot.y), bits(exact.y)) << swing << " " << t;
      estimated += !cache.exact;
    }
  }
  EXPECT_GT(estimated, ticks * 9 / 10);
}

TEST(LiftedFoot, AFootOnAFloatRoundingBoundaryCallsTheLibrary) {
  // Hips placed so that hip.x + length * cos(angle) lies (to within a few
  // units in the last place of a double) halfway between two floats.
  Random r;
  int called = 0;
  for (int n = 0; n < 2000; ++n) {
    FootCache cache;
    const double length = 17;
    const double angle = r.between(0, 6.28);
    liftedFoot(cache, {500, 500}, length, angle);
    const double next = angle + 0.001;
    const float below = static_cast<float>(r.between(100, 900));
    const float above = std::nextafter(below, std::numeric_limits<float>::infinity());
    const Point hip{(double(below) + double(above)) / 2 - length * std::cos(next), 500};
    const FootPoint foot = liftedFoot(cache, hip, length, next);
    ASSERT_EQ(bits(foot.x), bits(exactFoot(hip, length, next).x)) << n;
    called += cache.exact;
  }
  EXPECT_GT(called, 1900);
}

TEST(LiftedFoot, OddAnglesAndHipsGiveTheLibraryCallsFloats) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Pairs of successive angles: huge ones a step apart, zeros, infinite and
  // NaN ones.
  const struct {
    double angle0, angle1;
  } angles[] = {{1e30, std::nextafter(1e30, inf)},
                {1e15, 1e15 + 0.125},
                {0.0, -0.0},
                {-1e-300, 1e-300},
                {3.0, inf},
                {inf, inf},
                {nan, 3.0},
                {3.0, nan}};
  for (const auto& a : angles) {
    SCOPED_TRACE(testing::Message() << a.angle0 << " -> " << a.angle1);
    FootCache cache;
    for (const double angle : {a.angle0, a.angle1, a.angle1}) {
      const FootPoint foot = liftedFoot(cache, {500, 400}, 17, angle);
      const FootPoint exact = exactFoot({500, 400}, 17, angle);
      if (std::isnan(exact.x)) {
        EXPECT_TRUE(std::isnan(foot.x) && std::isnan(foot.y));
      } else {
        EXPECT_EQ(bits(foot.x), bits(exact.x));
        EXPECT_EQ(bits(foot.y), bits(exact.y));
      }
    }
  }
  // A hip that is not a number keeps its own NaN, even where the angle's
  // cosine is another NaN; an infinite hip gives an infinite foot.
  for (const double hipX : {nan, -nan}) {
    FootCache cache;
    liftedFoot(cache, {500, 400}, 17, 1.0);
    EXPECT_EQ(bits(liftedFoot(cache, {hipX, 400}, 17, 1.001).x), bits(static_cast<float>(hipX)));
    EXPECT_EQ(bits(liftedFoot(cache, {hipX, 400}, 17, -inf).x), bits(static_cast<float>(hipX)));
  }
  FootCache cache;
  liftedFoot(cache, {500, 400}, 17, 1.0);
  const FootPoint infHip = liftedFoot(cache, {500, -inf}, 17, 1.002);
  EXPECT_EQ(bits(infHip.y), bits(-std::numeric_limits<float>::infinity()));
  EXPECT_EQ(bits(infHip.x), bits(exactFoot({500, -inf}, 17, 1.002).x));
}

}  // namespace
}  // namespace bug
