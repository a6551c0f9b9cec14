#include "drawn_run.h"

#include <vector>

#include "platform/graphics.h"
#include "platform/png_file.h"
#include "simulator/run/run_recording.h"
#include "simulator/run/run_screen.h"

namespace bugrun {
namespace {

// An external current given on the command line shows on the run screen as
// it does after the line "k=NA" is typed for the lowest Variable plot slot k
// of that neuron. A neuron in no such slot gets the current without a label:
// the label belongs to a plot slot.
void showIextLabel(DrawnRun& drawn, bug::Trial& trial) {
  bug::RunSettings& settings = trial.settings;
  if (settings.iextNeuron < 0) return;
  for (int16_t slot = 0; slot < bug::kGraphSlots; ++slot) {
    const bug::GraphSpec& graphSlot = settings.graphSpecs[slot];
    if (graphSlot.kind != bug::kGraphVariable || graphSlot.neuronIndex != settings.iextNeuron) {
      continue;
    }
    settings.iextSlot = slot;
    platform::setColour(drawn.platform->screen, 3);
    bug::drawIextLabel(drawn.platform->screen, settings);
    drawn.run.iextChanged = true;
    return;
  }
}

}  // namespace

void addScreenOptions(CLI::App& app, ScreenOptions& options) {
  app.add_option("--record", options.recordPath,
                 "Record the run to FILE as the simulator records it (needs --display-interval 2)");
  app.add_option("--screenshot", options.screenshotPath,
                 "Save the run screen as it stands at the end as a PNG");
  app.add_option("--video", options.videoPath,
                 "Write a video of the run screen to FILE (.mp4, .webm or .gif), 25 frames a "
                 "simulated second");
}

std::string startDrawnRun(std::unique_ptr<DrawnRun>& drawn, bug::Trial& trial,
                          const ScreenOptions& options, int64_t plannedTicks) {
  if (options.recordPath.empty() && options.screenshotPath.empty() && options.videoPath.empty()) {
    return "";
  }
  if (!options.recordPath.empty() && trial.settings.displayInterval != 2) {
    return "--record needs --display-interval 2: a recording holds the interval at 2";
  }
  drawn = std::make_unique<DrawnRun>();
  if (!options.screenshotPath.empty()) {
    if (std::string error = platform::beginAtomicFile(drawn->screenshot, options.screenshotPath);
        !error.empty()) {
      return error;
    }
  }
  if (!options.videoPath.empty()) {
    drawn->video = std::make_unique<RunVideo>();
    if (std::string error = startRunVideo(*drawn->video, options.videoPath, plannedTicks);
        !error.empty()) {
      return error;
    }
  }
  platform::enterGraphicsMode(*drawn->platform);
  bug::drawRunStart(drawn->platform->screen, trial, drawn->run);
  showIextLabel(*drawn, trial);
  // The recording replaces an existing file: it comes last, when everything
  // else is known to be in order.
  if (!options.recordPath.empty() &&
      !bug::beginRecording(drawn->platform->screen, trial, drawn->run, options.recordPath, 1)) {
    return drawn->run.recording.problem;
  }
  return "";
}

int16_t drawnRunStep(DrawnRun& drawn, bug::Trial& trial) {
  const bool recording = drawn.run.recordingNumber != 0;
  const int16_t result = bug::runStep(drawn.platform->screen, trial, drawn.run);
  if (drawn.video) addRunTick(*drawn.video, drawn.platform->screen);
  if (result == 0) return 0;
  return recording && drawn.run.recordingNumber == 0 ? kRecordingFailed : 1;
}

std::string finishDrawnRun(DrawnRun& drawn, const ScreenOptions& options) {
  std::string error;
  if (!options.screenshotPath.empty()) {
    std::vector<uint8_t> bytes;
    if (!platform::encodeScreenPng(drawn.platform->screen, bytes, error)) {
      error = options.screenshotPath + ": " + error;
    } else {
      error = platform::appendAtomicFile(drawn.screenshot, bytes);
      if (error.empty()) error = platform::commitAtomicFile(drawn.screenshot);
    }
  }
  // The video ends on the screen of the run, before the recording is closed.
  if (drawn.video) {
    const std::string videoError = finishRunVideo(*drawn.video, drawn.platform->screen);
    if (error.empty()) error = videoError;
  }
  if (drawn.run.recordingNumber != 0) {
    bug::endRecording(drawn.platform->screen, drawn.run);
    if (error.empty()) error = drawn.run.recording.problem;
  }
  return error;
}

}  // namespace bugrun
