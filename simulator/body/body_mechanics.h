// The body's part of a tick: propulsion, turning, side shift, collisions of
// the antenna and rear tips with walls and blocks, push-back, and the legs.
#pragma once

#include "simulator/body/geometry.h"
#include "simulator/core/simulation.h"

namespace bug {

// Working constants of the body, in double precision.
inline constexpr double kPi = 3.14159;
inline constexpr double kHalfPi = 1.570795;
inline constexpr double kThreeHalfPi = 4.712385;
inline constexpr double kTwoPi = 6.28318;

// Starts the tick: copies the foot states and clears the eighteen leg forces.
void startBodyTick(Simulation& sim);
// Moves the body from the forces and foot states the network left; returns
// the direction of the new heading.
Direction moveBody(Simulation& sim);
// Run start of the legs, feet, probe points and antenna hold counters.
void prepareLegsForRun(Simulation& sim);

}  // namespace bug
