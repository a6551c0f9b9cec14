// A small, fixed-seed random source for tests that walk many random cases:
// the same sequence on every machine and library.
#pragma once

#include <cstdint>

namespace bug::scenes {

struct XorshiftRandom {
  uint64_t state = 88172645463325252ull;
  double next() {  // in [0, 1)
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
  }
  double between(double low, double high) { return low + (high - low) * next(); }
};

}  // namespace bug::scenes
