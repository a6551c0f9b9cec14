// Perturbations that act inside the tick: current pulses, lesions, clamps of
// the membrane and lifted legs. The trial holds the table of those acting in
// the coming tick; whoever runs the trial (simulator/experiments) fills it
// between ticks. An empty table leaves every result as it is.
#pragma once

#include <cstdint>

#include "simulator/body/world.h"
#include "simulator/network/network_plan.h"
#include "simulator/network/records.h"

namespace bug {

enum class PerturbationKind : int16_t {
  pulse,   // value nanoamperes added to the neuron's input current
  lesion,  // the neuron's firing frequency held at 0, the lowest of its rate function
  clamp,   // the membrane voltage held at value volts, the frequency taken from it
  lift,    // the foot of leg target held up
};

struct Perturbation {
  PerturbationKind kind = PerturbationKind::pulse;
  int16_t target = 0;  // the neuron's slot, or the leg (0..5 as L1..R3) for lift
  double value = 0.0;  // nA for pulse, V for clamp
};

inline constexpr int kMaxPerturbations = 64;

struct Perturbations {
  int16_t count = 0;  // entries acting in the coming tick
  Perturbation acting[kMaxPerturbations]{};
};

// After the synaptic, intrinsic and external currents: adds the pulses.
void addPulseCurrents(const Perturbations& table, const Network& net, NetworkPlan& plan);
// After the membranes: holds the lesioned and clamped neurons, in table order.
void holdNeuronOutputs(const Perturbations& table, NeuronStates& states, const NetworkPlan& plan);
// After the motor outputs: holds the lifted feet up.
void holdFeetUp(const Perturbations& table, BugState& bug);

}  // namespace bug
