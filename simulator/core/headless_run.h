// A run without a screen: the run start and the step sequence of the run
// loop, minus everything that draws. The simulator's run loop performs the
// same sequence around its drawing, so the two give the same trajectory.
#pragma once

#include <cstdint>

#include "simulator/core/simulation.h"

namespace bug {

// Links the network, resets the intrinsic currents, prepares the body, resets
// the neuron states and takes the bug as drawn. False, with error filled,
// when a name does not resolve; nothing after the linking has then happened.
bool startHeadlessRun(Simulation& sim, LinkError& error);

// One step: the tick, then the step count (16-bit, wrapping) and, at every
// 2 x displayInterval steps, the copy of the bug into drawnBug that feeding
// compares with. Returns 1 when the bug has died (stepCount unchanged), else 0.
int16_t runHeadlessStep(Simulation& sim, int16_t& stepCount);

}  // namespace bug
