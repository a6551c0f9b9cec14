// The body's part of a tick: propulsion, turning, side shift, collisions of
// the antenna and rear tips with walls and blocks, push-back, and the legs.
#pragma once

#include "simulator/body/body_cache.h"
#include "simulator/body/body_values.h"
#include "simulator/body/geometry.h"
#include "simulator/body/world.h"

namespace bug {

// Starts the tick: copies the foot states and clears the eighteen leg forces.
void startBodyTick(const BugState& bug, BodyValues& body);
// Moves the body from the forces and foot states the network left; returns
// the direction of the new heading.
Direction moveBody(World& world, BodyValues& body, BodyCache& cache);
// Run start of the legs, feet, probe points and antenna hold counters.
void prepareLegsForRun(BugState& bug, BodyValues& body);

}  // namespace bug
