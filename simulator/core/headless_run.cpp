/*
 * Starts a run and steps it tick by tick, refreshing the drawn bug without drawing.
 */
#include "simulator/core/headless_run.h"

namespace bug {

bool startHeadlessRun(Simulation& sim, LinkError& error) {
  if (!linkNetwork(sim, error)) return false;
  resetIntrinsicCurrents(sim);
  prepareBodyForRun(sim);
  resetNeuronStates(sim);
  sim.world.drawnBug = sim.world.bug;
  return true;
}

int16_t runHeadlessStep(Simulation& sim, int16_t& stepCount) {
  if (simulationTick(sim) != 0) return 1;
  stepCount = static_cast<int16_t>(stepCount + 1);
  if (stepCount % 2 != 0) return 0;
  const int redrawPeriod = 2 * sim.settings.displayInterval;
  // Feeding compares this copy with the live mouth state; displayInterval 4 refreshes it every 8
  // steps, 0 not at all.
  if (redrawPeriod > 0 && stepCount % redrawPeriod == 0) sim.world.drawnBug = sim.world.bug;
  return 0;
}

}  // namespace bug
