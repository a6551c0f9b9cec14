// The gait of the last two simulated seconds of a run on the run screen, for
// the window title: its label, the stepping frequency and the speed, by the
// rules of the experiments' metrics (simulator/experiments/metrics.h).
#pragma once

#include <cstdint>
#include <string>

#include "simulator/core/trial.h"
#include "simulator/experiments/metrics.h"

namespace bug {

struct LiveGait {
  static constexpr int kTicks = 400;               // two simulated seconds
  experiments::Observation samples[kTicks + 1]{};  // a ring of the latest states
  int count = 0;                                   // samples held
  int next = 0;                                    // where the next sample goes
};

// The run-start state of a started trial, the first sample.
void startLiveGait(LiveGait& gait, const Trial& trial);
// The state after a tick.
void observeLiveGait(LiveGait& gait, const Trial& trial);
// "tripod 3.4 Hz 14.6 units/s"; "" before the first tick.
std::string liveGaitNote(const LiveGait& gait);

}  // namespace bug
