// The S command: one simulation run on the run screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "simulator/core/simulation.h"

namespace bug {

// Returns 1 when a recording file could not be created, else 0.
int16_t simulate(platform::Platform& platform, Simulation& sim, const std::string& recordingPath);

}  // namespace bug
