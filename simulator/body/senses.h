// The senses, feeding and energy at the end of a tick, and their run start.
#pragma once

#include <cstdint>

#include "simulator/body/body_cache.h"
#include "simulator/body/body_values.h"
#include "simulator/body/geometry.h"
#include "simulator/body/world.h"

namespace bug {

inline constexpr float kEnergyPerTick = 0.0625f;

// Spends the tick's energy; true when the bug has died.
bool spendEnergy(World& world);
// Odor at the antenna tips and the mouth, feeding, and mouth contact; heading
// is the direction of the bug's heading. A bite's size depends on the redraw
// interval, in ticks 2 x displayInterval.
void updateSenses(World& world, BodyValues& body, BodyCache& cache, Direction heading,
                  int16_t displayInterval);
// Run start: odor sums (without the antenna factor), mouth point, patch
// radii, mouth state and mouth contact.
void prepareSensesForRun(World& world, BodyValues& body, BodyCache& cache);
// sqrt(size / kPi); a patch eaten to or below 0 has radius 0.
float patchRadiusFor(int16_t size);

}  // namespace bug
