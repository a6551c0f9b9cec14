/*
 * Mixes coordinates into 64-bit hashes without any stored state.
 */
#include "counter_random.h"

namespace bugsweep {

uint64_t mix64(uint64_t z) {
  z += 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

uint64_t hashOf(uint64_t a, uint64_t b) {
  return mix64(mix64(a) + b);
}

uint64_t hashOf(uint64_t a, uint64_t b, uint64_t c) {
  return mix64(hashOf(a, b) + c);
}

double unitOf(uint64_t hash) {
  // The largest result is 1 - 2^-53, so 1 itself is not reached.
  return double(hash >> 11) * 0x1p-53;
}

}  // namespace bugsweep
