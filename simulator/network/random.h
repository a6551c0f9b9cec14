// The pseudo-random generator: uniform integers 0..32767, seeded once.
#pragma once

#include <cstdint>

namespace bug {

struct Random {
  uint32_t state = 1;
};

void seedRandom(Random& random, uint32_t seed);
int drawRandom(Random& random);  // 0..32767

}  // namespace bug
