/*
 * Maps a raw draw linearly onto the whole milliseconds between two durations.
 */
#include "simulator/network/random_duration.h"

#include <cstdint>

#include "simulator/common/conversions.h"

namespace bug {

float durationFromDraw(int draw, float min, float max) {
  const int16_t a = truncateWrapToInt16(double(max) * 1000.0);
  const int16_t b = truncateWrapToInt16(double(min) * 1000.0);
  const int32_t r = draw;
  const int16_t span = static_cast<int16_t>(a - b + 1);
  // Multiplying first keeps the fraction: for 0.1 to 0.2 s, draw 16384 gives 16384 * 101 / 32767 =
  // 50, hence 150 ms.
  const int32_t q = r * span / 32767;
  const int16_t milliseconds = static_cast<int16_t>(q + b);
  return static_cast<float>(milliseconds / 1000.0);
}

float randomDuration(Random& random, float min, float max) {
  return durationFromDraw(drawRandom(random), min, max);
}

}  // namespace bug
