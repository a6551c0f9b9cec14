// A sweep on this machine: the trials of the sweep (or of one shard) that its
// database does not hold yet, run on a pool of threads, their rows written a
// batch per transaction about every half second.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "trial_plan.h"

namespace bugsweep {

struct SweepRequest {
  std::string sweepPath;
  std::string dbPath;
  int threads = 0;  // 0: every core this process may use
  Shard shard;      // 1/1: the whole sweep
};

struct SweepOutcome {
  int64_t trials = 0;  // of the sweep or shard
  int64_t before = 0;  // found in the database
  int64_t ran = 0;     // run now
  int threads = 0;
  double seconds = 0.0;
};

// "" or the one-line message; the rows of the finished batches stay in the
// database either way. interrupted, when given, is called on the calling
// thread about every tenth of a second; true stops the sweep: no further
// trial starts, the finished ones are written, and the message is
// "interrupted".
std::string runSweep(const SweepRequest& request, SweepOutcome& outcome,
                     const std::function<bool()>& interrupted = {});

// The shard's name in the database: "" for the whole sweep, else "K/N".
std::string shardName(const Shard& shard);

}  // namespace bugsweep
