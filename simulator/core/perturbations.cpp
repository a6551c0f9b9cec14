/*
 * Applies a trial's table of perturbations at three points of a tick: pulses go into the input
 * sums, lesions and clamps overwrite the integrated membranes and rates, and lifts overwrite the
 * feet after the motor outputs. Each function walks the whole table and picks out its own kinds,
 * so entries may be mixed in any order. Targets out of range are skipped.
 */
#include "simulator/core/perturbations.h"

#include "simulator/common/constants.h"
#include "simulator/network/firing_rate.h"

namespace bug {
namespace {

bool isNamedSlot(const Network& net, const NetworkPlan& plan, int16_t slot) {
  return slot >= 0 && slot < plan.slotCount && net.neurons[slot].name[0] != '\0';
}

}  // namespace

void addPulseCurrents(const Perturbations& table, const Network& net, NetworkPlan& plan) {
  for (int k = 0; k < table.count; ++k) {
    const Perturbation& p = table.acting[k];
    if (p.kind != PerturbationKind::pulse || !isNamedSlot(net, plan, p.target)) continue;
    // The value is in nanoamperes and the sum in amperes: 2.0 adds 2e-9. Pulses on the same neuron
    // add up.
    plan.inputSum[p.target] += p.value * 1e-9;
  }
}

void holdNeuronOutputs(const Perturbations& table, NeuronStates& states, const NetworkPlan& plan) {
  for (int k = 0; k < table.count; ++k) {
    const Perturbation& p = table.acting[k];
    const int16_t i = p.target;
    if (i < 0 || i >= plan.slotCount) continue;
    if (p.kind == PerturbationKind::lesion) {
      // V is left alone, so a lesion that follows a clamp of the same neuron keeps the clamped
      // voltage but sets the frequency to 0. In the other order the clamp's frequency stands.
      states.F[i] = 0.0;
    } else if (p.kind == PerturbationKind::clamp) {
      states.V[i] = p.value;
      states.F[i] =
          firingRate(p.value, plan.Vt[i], plan.Gain[i], plan.rateOffset[i], plan.saturation[i]);
    }
  }
}

void holdFeetUp(const Perturbations& table, BugState& bug) {
  for (int k = 0; k < table.count; ++k) {
    const Perturbation& p = table.acting[k];
    if (p.kind == PerturbationKind::lift && p.target >= 0 && p.target < kLegCount) {
      bug.footDown[p.target] = 0;
    }
  }
}

}  // namespace bug
