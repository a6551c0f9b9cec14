/*
 * Computes a trial's seed and axis values from its number alone, keeping no state between calls.
 * Lists and grids are read off the number as digits, while ranges are drawn from the same hash
 * that gives the seed.
 */
#include "trial_plan.h"

#include <cmath>

#include "counter_random.h"

namespace bugsweep {
namespace {

uint64_t trialHash(uint32_t sweepSeed, int64_t trial) {
  return hashOf(sweepSeed, uint64_t(trial));
}

}  // namespace

uint32_t trialSeed(uint32_t sweepSeed, int64_t trial) {
  return uint32_t(trialHash(sweepSeed, trial) >> 32);
}

TrialPoint trialPoint(const Sweep& sweep, int64_t trial) {
  TrialPoint point;
  point.trial = trial;
  const uint64_t z = trialHash(sweep.seed, trial);
  point.seed = uint32_t(z >> 32);
  // Division drops the repetition: with 3 trials per point, trial 7 is at grid point 2.
  int64_t rest = trial / sweep.trialsPerPoint;
  point.values.resize(sweep.axes.size());
  // The grid point: the last list or grid varies fastest.
  for (size_t j = sweep.axes.size(); j-- > 0;) {
    const Axis& axis = sweep.axes[j];
    if (axis.kind == AxisKind::uniform) continue;
    const int64_t size = int64_t(axis.values.size());
    point.values[j] = axis.values[size_t(rest % size)];
    // With lists of 2 and 3 values, point 4 takes index 4 % 3 = 1 of the last, then 1 % 2 = 1 of
    // the first.
    rest /= size;
  }
  for (size_t j = 0; j < sweep.axes.size(); ++j) {
    const Axis& axis = sweep.axes[j];
    if (axis.kind != AxisKind::uniform) continue;
    const double draw = unitOf(mix64(z + j + 1));
    point.values[j] = axis.whole() ? axis.low + std::floor((axis.high - axis.low + 1.0) * draw)
                                   : axis.low + (axis.high - axis.low) * draw;
  }
  // A varied seed replaces the hashed one last; the draws above still come from z.
  for (size_t j = 0; j < sweep.axes.size(); ++j) {
    if (sweep.axes[j].vary.target == VaryTarget::seed) point.seed = uint32_t(point.values[j]);
  }
  return point;
}

bool inShard(const Shard& shard, int64_t trial) {
  return trial % shard.count == shard.index - 1;
}

int64_t shardSize(const Shard& shard, int64_t trialCount) {
  const int64_t first = shard.index - 1;
  // Shard 2 of 3 over 8 trials holds 1, 4 and 7: (8 - 1 - 1) / 3 + 1 = 3.
  return first < trialCount ? (trialCount - 1 - first) / shard.count + 1 : 0;
}

}  // namespace bugsweep
