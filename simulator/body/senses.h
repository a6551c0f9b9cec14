// The senses, feeding and energy at the end of a tick, and their run start.
#pragma once

#include "simulator/body/geometry.h"
#include "simulator/core/simulation.h"

namespace bug {

inline constexpr float kEnergyPerTick = 0.0625f;

// Spends the tick's energy; true when the bug has died.
bool spendEnergy(Simulation& sim);
// Odor at the antenna tips and the mouth, feeding, and mouth contact; heading
// is the direction of the bug's heading.
void updateSenses(Simulation& sim, Direction heading);
// Run start: odor sums (without the antenna factor), mouth point, patch
// radii, mouth state and mouth contact.
void prepareSensesForRun(Simulation& sim);
// sqrt(size / 3.14159); a patch eaten to or below 0 has radius 0.
float patchRadiusFor(int16_t size);

}  // namespace bug
