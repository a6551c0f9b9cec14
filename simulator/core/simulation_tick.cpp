#include "simulator/body/body_mechanics.h"
#include "simulator/body/senses.h"
#include "simulator/network/network_update.h"
#include "simulator/core/simulation.h"

namespace bug {

void prepareBodyForRun(Simulation& sim) {
  prepareLegsForRun(sim);
  prepareSensesForRun(sim);
}

int16_t simulationTick(Simulation& sim) {
  startBodyTick(sim);
  updateNetwork(sim);
  const Direction heading = moveBody(sim);
  if (spendEnergy(sim)) return 1;
  updateSenses(sim, heading);
  return 0;
}

}  // namespace bug
