// bugrun's --record, --screenshot and --video: the run drawn on the run
// screen in the headless backend by the simulator's own run loop step, and
// recorded as the simulator records it after F1 at the start of a run.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "platform/headless/headless_backend.h"
#include "run_video.h"
#include "simulator/core/trial.h"
#include "simulator/run/run_step.h"
#include "simulator/run/screen_settings.h"

namespace bugrun {

struct ScreenOptions {
  std::string recordPath;
  std::string screenshotPath;
  std::string videoPath;
};

struct DrawnRun {
  platform::HeadlessBackend backend;
  std::unique_ptr<platform::Platform> platform = std::make_unique<platform::Platform>(backend);
  bug::ScreenSettings settings;
  bug::RunState run{settings};
  platform::AtomicFile screenshot;  // begun at the start, written at the end
  std::unique_ptr<RunVideo> video;  // with --video
};

// drawnRunStep's result when the recording could not be written.
inline constexpr int16_t kRecordingFailed = 2;

void addScreenOptions(CLI::App& app, ScreenOptions& options);
// For a run started with startTrial: when an option asks for it, draws the
// run screen into drawn, with the Iext label of an external current given on
// the command line, makes sure the screenshot can be written and starts the
// recording. Returns an error message, or "" (drawn stays empty when no
// option asks for a screen). The planned ticks give the video's progress bar
// its length.
std::string startDrawnRun(std::unique_ptr<DrawnRun>& drawn, bug::Trial& trial,
                          const ScreenOptions& options, int64_t plannedTicks);
// One step of the run loop: 0 go on, 1 the bug died, kRecordingFailed (the
// message is then in drawn.run.recording.problem).
int16_t drawnRunStep(DrawnRun& drawn, bug::Trial& trial);
// Saves the screenshot, completes the video, then closes the recording as Esc
// does (its last, incomplete group of frames is dropped). Returns an error
// message or "".
std::string finishDrawnRun(DrawnRun& drawn, const ScreenOptions& options);

}  // namespace bugrun
