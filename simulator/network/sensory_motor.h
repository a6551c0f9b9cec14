// The coupling between neurons and body: the sensory current a neuron
// receives from a body quantity, and the body input its motor output drives.
#pragma once

#include <cstdint>

#include "simulator/network/sensory_motor_names.h"
#include "simulator/simulation.h"

namespace bug {

// Amperes; reads the body values and, for ANTENNA CONTACT, counts down or
// takes the side's contact hold.
float sensoryCurrent(Simulation& sim, const Neuron& neuron, NeuronCoupling coupling);
inline float sensoryCurrent(Simulation& sim, const Neuron& neuron) {
  return sensoryCurrent(sim, neuron, couplingOf(neuron.name));
}

// Drives at most one body input from the neuron's new frequency F.
void applyMotorOutput(Simulation& sim, const Neuron& neuron, NeuronCoupling coupling, double F);
inline void applyMotorOutput(Simulation& sim, const Neuron& neuron, double F) {
  applyMotorOutput(sim, neuron, couplingOf(neuron.name), F);
}

}  // namespace bug
