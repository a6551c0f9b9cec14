// Starting and stopping the recording of a run on the run screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"
#include "simulator/core/trial.h"
#include "simulator/run/run_step.h"

namespace bug {

// Closes any open recording, creates fileName and starts recording number
// (1..10) at the current step: the status line announces it, the plots and
// the shortest redraw interval are forced, the header is written and the
// first frame will carry the Iext label. False, with recordingNumber 0, when
// the file cannot be created.
bool beginRecording(platform::Screen& screen, Trial& trial, RunState& run,
                    const std::string& fileName, int16_t number);
// Closes the file without the frames of the incomplete group and restores
// the help text.
void endRecording(platform::Screen& screen, RunState& run);

}  // namespace bug
