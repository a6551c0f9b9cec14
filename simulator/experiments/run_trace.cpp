/*
 * Collects a run into a RunTrace while it is stepped. startRunTrace clears the trace and lays down
 * the first path point, which traceTick compares against; traceTick then needs the state after
 * each tick in rising order without gaps, and finishRunTrace closes the path. The path covers the
 * whole run, while feet and neurons are followed only inside the window.
 */
#include "simulator/experiments/run_trace.h"

#include <algorithm>
#include <cmath>

namespace bug::experiments {
namespace {

constexpr double kPathStep = 0.5;  // arena units between two points of the path

void addPathPoint(RunTrace& trace, const BugState& bug, bool always) {
  const PathPoint& last = trace.path.back();
  if (always || std::hypot(double(bug.x) - last.x, double(bug.y) - last.y) >= kPathStep) {
    trace.path.push_back({bug.x, bug.y});
  }
}

}  // namespace

void startRunTrace(RunTrace& trace, const Trial& trial, TickWindow window,
                   const std::vector<int16_t>& traced) {
  // Clears everything, events included, so events have to be filled in after this call.
  trace = RunTrace{};
  trace.world = trial.world;
  trace.path.push_back({trial.world.bug.x, trial.world.bug.y});
  trace.window = window;
  const int64_t span = window.end - window.first;
  // Rounds up so that kTraceSamples is not exceeded: a span of 10000 ticks gives 11999 / 2000 = 5
  // ticks a sample.
  trace.bucket = span <= kTraceSamples ? 1 : (span + kTraceSamples - 1) / kTraceSamples;
  for (int i = 0; i < kLegCount; ++i) trace.footAtStart[i] = trial.world.bug.footDown[i];
  for (int16_t slot : traced) {
    NeuronTrace neuron;
    neuron.name = nameText(trial.network.neurons[slot].name);
    neuron.slot = slot;
    trace.neurons.push_back(neuron);
  }
}

void traceTick(RunTrace& trace, const Trial& trial, int64_t tick) {
  const BugState& bug = trial.world.bug;
  addPathPoint(trace, bug, false);
  trace.lastTick = tick;
  // Up to the window's first tick the feet are overwritten, not logged, so footAtStart ends as
  // their state when the window opens.
  if (tick <= trace.window.first) {
    for (int i = 0; i < kLegCount; ++i) trace.footAtStart[i] = bug.footDown[i];
    return;
  }
  if (tick > trace.window.end) return;
  for (int i = 0; i < kLegCount; ++i) {
    const std::vector<int64_t>& changes = trace.footChanges[i];
    // Each logged change flips the foot, so an odd count means the opposite of footAtStart.
    const bool wasDown = (trace.footAtStart[i] != 0) != (changes.size() % 2 == 1);
    if (wasDown != (bug.footDown[i] != 0)) trace.footChanges[i].push_back(tick);
  }
  // With a bucket of 5, ticks first + 1 to first + 5 fall in sample 0 and first + 6 opens sample
  // 1.
  const size_t sample = size_t((tick - trace.window.first - 1) / trace.bucket);
  for (NeuronTrace& neuron : trace.neurons) {
    const float v = float(trial.network.states.V[neuron.slot] * 1000.0);
    const float f = float(trial.network.states.F[neuron.slot]);
    if (neuron.vLow.size() <= sample) {
      neuron.vLow.push_back(v);
      neuron.vHigh.push_back(v);
      neuron.fLow.push_back(f);
      neuron.fHigh.push_back(f);
      continue;
    }
    neuron.vLow.back() = std::min(neuron.vLow.back(), v);
    neuron.vHigh.back() = std::max(neuron.vHigh.back(), v);
    neuron.fLow.back() = std::min(neuron.fLow.back(), f);
    neuron.fHigh.back() = std::max(neuron.fHigh.back(), f);
  }
}

void finishRunTrace(RunTrace& trace, const Trial& trial) {
  addPathPoint(trace, trial.world.bug, true);
}

}  // namespace bug::experiments
