// What the figures of a run show, collected as it goes: the arena and the
// bug's path over the whole run; the feet and the traced neurons' V and F
// over the measured window; the times at which changes start or end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/core/trial.h"
#include "simulator/experiments/option_text.h"

namespace bug::experiments {

struct PathPoint {
  float x;
  float y;
};

// One traced neuron: per sample of `bucket` ticks, the lowest and highest V
// (mV) and F of the ticks it covers.
struct NeuronTrace {
  std::string name;
  int16_t slot = -1;
  std::vector<float> vLow, vHigh, fLow, fHigh;
};

struct RunTrace {
  World world;                  // the arena as the run started
  std::vector<PathPoint> path;  // the centre from the start, a point per half unit moved
  TickWindow window;            // the measured window
  int64_t lastTick = 0;         // the last tick observed
  int64_t bucket = 1;           // ticks per trace sample
  int16_t footAtStart[kLegCount]{};
  std::vector<int64_t> footChanges[kLegCount];  // ticks after which the foot changed
  std::vector<NeuronTrace> neurons;
  std::vector<double> events;  // s
};

// The samples a trace takes over its window at most.
inline constexpr int64_t kTraceSamples = 2000;

// For a started trial: the arena, the start of the path, and a trace for
// each slot named.
void startRunTrace(RunTrace& trace, const Trial& trial, TickWindow window,
                   const std::vector<int16_t>& traced);
// The state after tick (1, 2, ...).
void traceTick(RunTrace& trace, const Trial& trial, int64_t tick);
// After the last tick: the path's end.
void finishRunTrace(RunTrace& trace, const Trial& trial);

}  // namespace bug::experiments
