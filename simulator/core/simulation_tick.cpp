/*
 * Runs one tick by passing the trial through body start, network update, movement, energy and
 * senses in that order. The network reads the body values left by the previous tick, since the
 * senses are updated last, and its motor outputs move the body within the same tick.
 */
#include "simulator/core/simulation_tick.h"

#include "simulator/body/body_mechanics.h"
#include "simulator/body/senses.h"
#include "simulator/coupling/sensory_motor.h"
#include "simulator/network/network_kernels.h"
#include "simulator/network/network_update.h"

namespace bug {

void prepareBodyForRun(Trial& trial) {
  prepareLegsForRun(trial.world.bug, trial.body);
  prepareSensesForRun(trial.world, trial.body, trial.bodyCache);
}

void updateNetwork(Trial& trial) {
  Network& net = trial.network;
  // Both plans are rebuilt together, because each holds slots and parameters taken from the same
  // network.
  if (!planIsCurrent(trial.plan, net)) {
    buildNetworkPlan(net, trial.plan);
    buildCouplingPlan(net, trial.coupling);
  }
  const ExternalCurrent iext{trial.settings.iextNeuron, trial.settings.Iext};
  const Perturbations& perturbations = trial.perturbations;
  const bool perturbed = perturbations.count != 0;
  sumNetworkInputs(net, trial.plan, trial.random, iext);
  if (perturbed) addPulseCurrents(perturbations, net, trial.plan);
  addSensoryCurrents(trial.coupling, trial.body, trial.world.energy, trial.plan.inputSum);
  integrateMembranes(net.states, trial.plan);
  // This has to come after the integration, which would otherwise overwrite the held values, and
  // before the motor outputs, which read F.
  if (perturbed) holdNeuronOutputs(perturbations, net.states, trial.plan);
  applyMotorOutputs(trial.coupling, net.states.F, trial.body, trial.world.bug);
}

int16_t simulationTick(Trial& trial) {
  World& world = trial.world;
  startBodyTick(world.bug, trial.body);
  updateNetwork(trial);
  // The motor outputs have just written footDown, so the lift overrides them here, before moveBody
  // uses the feet.
  if (trial.perturbations.count != 0) holdFeetUp(trial.perturbations, world.bug);
  const Direction heading = moveBody(world, trial.body, trial.bodyCache, trial.touched);
  if (spendEnergy(world)) return 1;
  updateSenses(world, trial.body, trial.bodyCache, heading, trial.settings.displayInterval);
  return 0;
}

}  // namespace bug
