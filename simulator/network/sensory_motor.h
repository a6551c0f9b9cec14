// The coupling between neurons and body: the sensory current a neuron
// receives from a body quantity, and the body input its motor output drives.
#pragma once

#include <cstdint>

#include "simulator/simulation.h"

namespace bug {

inline constexpr int kNoLeg = -1;

// The leg a neuron's name designates by its last two characters: a side
// character ('R' for right, anything else left) and a leg digit 1 to 3.
// kNoLeg when the name is shorter than two characters or does not end in 1..3.
int legFromName(const char (&name)[kNameSize]);

// Amperes; reads the body values and, for ANTENNA CONTACT, counts down or
// takes the side's contact hold.
float sensoryCurrent(Simulation& sim, const Neuron& neuron);

// Drives at most one body input from the neuron's new frequency F.
void applyMotorOutput(Simulation& sim, const Neuron& neuron, double F);

}  // namespace bug
