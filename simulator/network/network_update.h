// One step of the network, in two halves around the sensory currents: every
// named neuron sums its synaptic, intrinsic and external currents; the tick
// adds the sensory currents (see simulator/coupling); then every named neuron
// integrates its membrane over one time step and computes its firing
// frequency (integrateMembranes, network_kernels.h), from which the tick
// drives the motor outputs.
#pragma once

#include <cstdint>

#include "simulator/network/network_plan.h"
#include "simulator/network/random.h"
#include "simulator/network/records.h"

namespace bug {

// Bounds that keep a neuron's state finite whatever its parameters: the
// membrane voltage (volts) and the total input current (amperes) are held
// within plus and minus these values, and a NaN becomes 0.
inline constexpr double kVoltageLimit = 1e6;
inline constexpr double kCurrentLimit = 1e6;

// The external current of the tick: nanoamperes into one slot, none when the
// slot is no named neuron below the count.
struct ExternalCurrent {
  int16_t slot = -1;
  float nanoamperes = 0.0f;
};

// Saves the previous frequencies and sums, per named neuron, the synaptic
// currents (list order), the intrinsic current and the external current into
// plan.inputSum. Each kind is taken for all neurons before the next; no
// neuron's sum reads another's, and the intrinsic blocks (with their random
// draws) are visited in slot order.
void sumNetworkInputs(Network& net, NetworkPlan& plan, Random& random, ExternalCurrent iext);

}  // namespace bug
