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
// the direction of the new heading. touched tells whether a probe point met
// a wall or block (the bug then did not take its tentative position).
Direction moveBody(World& world, BodyValues& body, BodyCache& cache, bool& touched);
inline Direction moveBody(World& world, BodyValues& body, BodyCache& cache) {
  bool touched = false;
  return moveBody(world, body, cache, touched);
}
// Run start of the legs, feet, probe points and antenna hold counters.
void prepareLegsForRun(BugState& bug, BodyValues& body);

}  // namespace bug
