#include "simulator/run/pace.h"

#include <gtest/gtest.h>

namespace bug {
namespace {

TEST(Pace, LevelsNamesAndRates) {
  const char* names[] = {"1/8x", "1/4x", "1/2x", "1x",  "2x", "4x",
                         "8x",   "16x",  "32x",  "64x", "max"};
  for (int16_t level = kSlowestPace; level <= kUnpaced; ++level) {
    EXPECT_EQ(paceName(level), names[level]);
  }
  EXPECT_DOUBLE_EQ(paceTicksPerSecond(kRealTimePace), 200);
  EXPECT_DOUBLE_EQ(paceTicksPerSecond(kSlowestPace), 25);
  EXPECT_DOUBLE_EQ(paceTicksPerSecond(9), 12800);
  EXPECT_DOUBLE_EQ(paceTicksPerSecond(kUnpaced), 0);
  EXPECT_EQ(changePace(kUnpaced, 1), kUnpaced);
  EXPECT_EQ(changePace(kSlowestPace, -1), kSlowestPace);
  EXPECT_EQ(changePace(kRealTimePace, 1), 4);
}

// Runs ticks on a clock that only the waits advance, as the headless
// backend's does, and returns the milliseconds that passed.
uint64_t virtualMsFor(int ticks, int16_t pace) {
  uint64_t now = 1000;
  Pacer pacer;
  restartPacer(pacer, now);
  for (int i = 0; i < ticks; ++i) now += static_cast<uint64_t>(pacerTick(pacer, pace, now));
  return now - 1000;
}

TEST(Pace, TicksAreSpreadOverWallClockTime) {
  EXPECT_EQ(virtualMsFor(200, kRealTimePace), 1000u);
  EXPECT_EQ(virtualMsFor(25, kSlowestPace), 1000u);
  EXPECT_NEAR(static_cast<double>(virtualMsFor(12800, 9)), 1000, 1);
  EXPECT_EQ(virtualMsFor(100000, kUnpaced), 0u);
}

TEST(Pace, AScheduleFarBehindStartsAfresh) {
  Pacer pacer;
  restartPacer(pacer, 0);
  EXPECT_EQ(pacerTick(pacer, kRealTimePace, 0), 5);
  // A second passes without ticks (a slow machine, a stalled window).
  EXPECT_EQ(pacerTick(pacer, kRealTimePace, 1000), 0);
  EXPECT_EQ(pacer.startMs, 1000u);
  EXPECT_EQ(pacerTick(pacer, kRealTimePace, 1000), 5);
}

}  // namespace
}  // namespace bug
