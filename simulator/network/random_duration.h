// A random phase length between two durations, drawn in whole milliseconds
// with 16-bit integer arithmetic.
#pragma once

#include "simulator/network/random.h"

namespace bug {

// Seconds; lies between min and max, and reaches max + 1 ms only for the
// largest draw. Durations beyond 32.767 s wrap as 16-bit milliseconds.
float randomDuration(Random& random, float min, float max);
// The same from a given draw of 0..32767.
float durationFromDraw(int draw, float min, float max);

}  // namespace bug
