/*
 * Turns a built example into figures a test can check: it loads the network and arena, steps the
 * simulation into a RunRecord, and reduces the recorded foot states to lift-off ticks, step period
 * and phase. Changes to pose, energy or current belong between loading and running, since runFor
 * starts the trial itself. A failed load or start throws, whereas the bug's death only ends the
 * record early.
 */
#include "example_run.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "simulator/core/trial.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"

namespace examples {

bug::Trial loadExample(const std::string& name) {
  bug::Trial sim;
  const std::string base = std::string(EXAMPLES_BUILD_DIR) + "/" + name;
  if (bug::readNeuronFile(base + ".nrn", sim.network).status != bug::ReadStatus::ok)
    throw std::runtime_error("cannot read " + base + ".nrn");
  if (bug::readEnvironmentFile(base + ".env", sim.world, sim.settings.graphSpecs).status !=
      bug::ReadStatus::ok)
    throw std::runtime_error("cannot read " + base + ".env");
  return sim;
}

void setCommandCurrent(bug::Trial& sim, float cmd) {
  sim.settings.iextSlot = 0;
  sim.settings.Iext = cmd;
}

RunRecord runFor(bug::Trial& sim, int ticks) {
  RunRecord run;
  bug::LinkError error;
  if (!bug::startTrial(sim, error)) throw std::runtime_error(error.message);
  for (int t = 0; t < ticks; ++t) {
    // The tick that ends the run is not recorded, so each vector holds exactly run.ticks entries.
    if (bug::stepTrial(sim) != 0) {
      run.died = true;
      break;
    }
    std::array<int16_t, 6> feet;
    for (int leg = 0; leg < 6; ++leg) feet[size_t(leg)] = sim.world.bug.footDown[leg];
    run.feet.push_back(feet);
    run.x.push_back(sim.world.bug.x);
    run.y.push_back(sim.world.bug.y);
    run.energy.push_back(sim.world.energy);
    run.contacts += sim.body.antennaContact[0] + sim.body.antennaContact[1];
    ++run.ticks;
  }
  return run;
}

std::vector<int> liftOffs(const RunRecord& run, int leg, int from) {
  std::vector<int> lifts;
  // Tick 0 has no predecessor to compare with.
  for (int t = std::max(from, 1); t < run.ticks; ++t)
    if (run.feet[size_t(t - 1)][size_t(leg)] != 0 && run.feet[size_t(t)][size_t(leg)] == 0)
      lifts.push_back(t);
  return lifts;
}

double stepPeriod(const std::vector<int>& lifts) {
  if (lifts.size() < 2) return 0.0;
  // Lift-offs at ticks 100, 220 and 340 span two periods: 240 / 2 = 120 ticks.
  return double(lifts.back() - lifts.front()) / double(lifts.size() - 1) * bug::timeStep;
}

double phaseAfter(const std::vector<int>& lifts, int t, double period) {
  // Needs ascending ticks; -1 means no lift-off remains.
  for (int lift : lifts)
    if (lift >= t) return std::fmod(double(lift - t) * bug::timeStep / period, 1.0);
  return -1.0;
}

}  // namespace examples
