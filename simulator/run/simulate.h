// The S command: one simulation run on the run screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "simulator/core/trial.h"
#include "simulator/run/screen_settings.h"

namespace bug {

// Returns 1 when a recording file could not be created, else 0.
int16_t simulate(platform::Platform& platform, Trial& trial, ScreenSettings& settings,
                 const std::string& recordingPath);

}  // namespace bug
