// The progress of a sweep on standard error while it is a terminal (a log or
// a pipe gets nothing): the trials done of all, trials per second and the
// time left, such as
//   [##########          ]  512/1000 trials  1843/s  0:00 left
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace bugsweep {

struct SweepProgress {
  bool shown = false;  // standard error is a terminal
  int64_t total = 0;   // trials of this run
  int64_t before = 0;  // trials done before it started (a run taken up again)
  std::chrono::steady_clock::time_point start;
};

// The line for done of the total after seconds (done counts this run's
// trials only).
std::string progressLine(int64_t done, int64_t before, int64_t total, double seconds);

void startSweepProgress(SweepProgress& progress, int64_t before, int64_t total);
void showSweepProgress(const SweepProgress& progress, int64_t done);
void endSweepProgress(const SweepProgress& progress, int64_t done);

}  // namespace bugsweep
