// One simulation tick and its parts, composed from the network, the body and
// their coupling.
#pragma once

#include <cstdint>

#include "simulator/core/trial.h"

namespace bug {

// The body's run start: legs, feet and probe points, then the senses.
void prepareBodyForRun(Trial& trial);
// The network's step with the coupling: synaptic, intrinsic and external
// currents, the sensory currents from the body values of the previous tick,
// membranes and rates, then the motor outputs. The pulses of
// trial.perturbations join the external current, its lesions and clamps act
// on the membranes and rates before the motor outputs.
void updateNetwork(Trial& trial);
// One tick: leg forces cleared and foot states saved, the network update,
// the lifted feet of trial.perturbations held up, body mechanics, energy,
// then senses and feeding. Returns 1 when the bug has died (the senses are
// then not updated), else 0.
int16_t simulationTick(Trial& trial);

}  // namespace bug
