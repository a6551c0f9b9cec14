// Runs an example network in its arena on the simulation core and records
// what the behaviour tests measure: foot states, pose, energy and contacts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "simulator/core/trial.h"

namespace examples {

struct RunRecord {
  std::vector<std::array<int16_t, 6>> feet;  // per tick, after the tick
  std::vector<float> x, y, energy;           // per tick
  int contacts = 0;                          // antenna touches taken
  int ticks = 0;                             // ticks run (fewer if the bug died)
  bool died = false;
};

// Loads build/examples/NAME.nrn and NAME.env into a fresh simulation; the
// caller may change it (pose, energy, external current) before the run.
bug::Trial loadExample(const std::string& name);
// Puts cmd nanoamperes into the neuron of plot slot 0 (the command neuron).
void setCommandCurrent(bug::Trial& sim, float cmd);
RunRecord runFor(bug::Trial& sim, int ticks);

// Lift-off ticks (foot 1 -> 0) of one leg at or after tick `from`.
std::vector<int> liftOffs(const RunRecord& run, int leg, int from);
// Mean step period in seconds of one leg from its lift-offs.
double stepPeriod(const std::vector<int>& lifts);
// Phase in [0, 1) of the first lift-off of `lifts` at or after tick t, in
// periods of length period (seconds) after t.
double phaseAfter(const std::vector<int>& lifts, int t, double period);

}  // namespace examples
