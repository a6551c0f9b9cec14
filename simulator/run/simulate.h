// The S command: one simulation run on the run screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "simulator/core/trial.h"
#include "simulator/run/screen_settings.h"

namespace bug {

// Returns 1 when a recording file could not be created (or its header not
// written), else 0. recordingProblem receives the last failure of the run's
// recordings, naming the file and the reason ("" when there was none).
int16_t simulate(platform::Platform& platform, Trial& trial, ScreenSettings& settings,
                 const std::string& recordingPath, std::string& recordingProblem);
int16_t simulate(platform::Platform& platform, Trial& trial, ScreenSettings& settings,
                 const std::string& recordingPath);

}  // namespace bug
