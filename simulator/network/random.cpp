#include "simulator/network/random.h"

namespace bug {

void seedRandom(Random& random, uint32_t seed) {
  random.state = seed;
}

// The classic linear congruential generator with a 15-bit result.
int drawRandom(Random& random) {
  random.state = random.state * 1103515245u + 12345u;
  return static_cast<int>((random.state >> 16) & 0x7FFF);
}

}  // namespace bug
