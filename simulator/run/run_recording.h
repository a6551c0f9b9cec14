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
// first frame will carry the Iext label. False, with recordingNumber 0 and
// run.recording.problem set, when the file cannot be created or its header
// cannot be written.
bool beginRecording(platform::Screen& screen, Trial& trial, RunState& run,
                    const std::string& fileName, int16_t number);
// Closes the file without the frames of the incomplete group and restores
// the help text; a failed close is noted in run.recording.problem.
void endRecording(platform::Screen& screen, RunState& run);

}  // namespace bug
