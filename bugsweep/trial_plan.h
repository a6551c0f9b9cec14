// Which trial is which: trial k (0 .. trialCount - 1) of a sweep is the
// repetition k % trialsPerPoint at the grid point k / trialsPerPoint, the
// lists and grids nested in file order, the last varying fastest. Each
// trial's seed and its draws of the ranges are hashes of the sweep's seed
// and k (counter_random.h):
//
//   z(k)       = mix64(mix64(seed) + k)
//   seed(k)    = the upper 32 bits of z(k)                 (unless "seed" is varied)
//   draw(k, j) = unit(mix64(z(k) + j + 1))   for the j-th axis, in [0, 1)
//   value      = low + (high - low) x draw                (a whole seed: low + floor((high - low +
//   1) x draw))
//
// so that no result depends on the threads, the shards or the order of the
// trials.
#pragma once

#include <cstdint>
#include <vector>

#include "sweep_file.h"

namespace bugsweep {

struct TrialPoint {
  int64_t trial = 0;
  uint32_t seed = 0;
  std::vector<double> values;  // one per axis, in the sweep's order
};

uint32_t trialSeed(uint32_t sweepSeed, int64_t trial);
TrialPoint trialPoint(const Sweep& sweep, int64_t trial);

// The shard K of N (K from 1) holds the trials k with k mod N = K - 1.
struct Shard {
  int64_t index = 1;
  int64_t count = 1;
};
bool inShard(const Shard& shard, int64_t trial);
int64_t shardSize(const Shard& shard, int64_t trialCount);

}  // namespace bugsweep
