// The pace of a continuous run: simulated real time (200 ticks per second) by
// default, slower and faster steps of 2 from 1/8x to 64x, and an unpaced
// "max" that runs as fast as the machine.
#pragma once

#include <cstdint>
#include <string>

namespace bug {

inline constexpr int16_t kSlowestPace = 0;   // 1/8x
inline constexpr int16_t kRealTimePace = 3;  // 1x
inline constexpr int16_t kUnpaced = 10;      // max

// "1/8x" .. "1x" .. "64x", "max".
std::string paceName(int16_t pace);
// Ticks per wall-clock second; 0 for the unpaced level.
double paceTicksPerSecond(int16_t pace);
// One step faster (+1) or slower (-1), kept within the levels.
int16_t changePace(int16_t pace, int direction);

// Keeps a paced run on its schedule: tick n is due n / rate seconds after
// the start. A run that falls far behind starts a new schedule rather than
// rushing to catch up.
struct Pacer {
  uint64_t startMs = 0;
  int64_t ticks = 0;  // ticks run since startMs
};

void restartPacer(Pacer& pacer, uint64_t nowMs);
// Counts one tick and returns how many milliseconds to wait before the next
// one at the pace (0: due now, or unpaced).
int pacerTick(Pacer& pacer, int16_t pace, uint64_t nowMs);

}  // namespace bug
