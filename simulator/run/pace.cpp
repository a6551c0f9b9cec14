/*
 * Turns pace levels into labels and tick rates, and tells a paced run how long to wait after each
 * tick.
 */
#include "simulator/run/pace.h"

#include <algorithm>
#include <cmath>

namespace bug {

namespace {

constexpr double kRealTimeTicksPerSecond = 200;
constexpr double kMaxLagMs = 250;

}  // namespace

std::string paceName(int16_t pace) {
  if (pace >= kUnpaced) return "max";
  if (pace < kRealTimePace) return "1/" + std::to_string(1 << (kRealTimePace - pace)) + "x";
  return std::to_string(1 << (pace - kRealTimePace)) + "x";
}

double paceTicksPerSecond(int16_t pace) {
  if (pace >= kUnpaced) return 0;
  // Each level doubles the rate: level 0 gives 200 / 8 = 25 ticks per second.
  return std::ldexp(kRealTimeTicksPerSecond, pace - kRealTimePace);
}

int16_t changePace(int16_t pace, int direction) {
  return static_cast<int16_t>(std::clamp(pace + direction, int{kSlowestPace}, int{kUnpaced}));
}

void restartPacer(Pacer& pacer, uint64_t nowMs) {
  pacer.startMs = nowMs;
  pacer.ticks = 0;
}

// Due times are measured from the start, so cut-off fractions do not add up. All ticks count at
// the current rate, so a change of pace needs restartPacer.
int pacerTick(Pacer& pacer, int16_t pace, uint64_t nowMs) {
  ++pacer.ticks;
  const double rate = paceTicksPerSecond(pace);
  if (rate == 0) return 0;
  const double dueMs = static_cast<double>(pacer.startMs) + pacer.ticks * 1000.0 / rate;
  const double aheadMs = dueMs - static_cast<double>(nowMs);
  if (aheadMs < -kMaxLagMs) {
    restartPacer(pacer, nowMs);
    return 0;
  }
  // Waits of less than a millisecond are left to accumulate.
  return aheadMs >= 1 ? static_cast<int>(aheadMs) : 0;
}

}  // namespace bug
