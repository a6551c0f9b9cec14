// Random numbers that depend only on where they are used, not on the order in
// which they are drawn: each is a hash of its coordinates (the seed, a trial
// or an individual, a parameter), so that a trial draws the same values on any
// thread, in any shard and in any order.
#pragma once

#include <cstdint>

namespace bugsweep {

// The output function of SplitMix64: z + 0x9E3779B97F4A7C15, then the two
// xor-shift-multiply rounds and a last xor-shift.
uint64_t mix64(uint64_t z);
// A hash of a sequence of coordinates: mix64(mix64(mix64(a) + b) + c) ...
uint64_t hashOf(uint64_t a, uint64_t b);
uint64_t hashOf(uint64_t a, uint64_t b, uint64_t c);
// The top 53 bits of a hash as a real in [0, 1).
double unitOf(uint64_t hash);

}  // namespace bugsweep
