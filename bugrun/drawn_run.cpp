#include "drawn_run.h"

#include <cerrno>
#include <cstring>

#include "platform/png_file.h"
#include "simulator/run/run_recording.h"

namespace bugrun {

void addScreenOptions(CLI::App& app, ScreenOptions& options) {
  app.add_option("--record", options.recordPath,
                 "Record the run to FILE as the simulator records it (needs --display-interval 2)");
  app.add_option("--screenshot", options.screenshotPath,
                 "Save the run screen as it stands at the end as a PNG");
}

std::string startDrawnRun(std::unique_ptr<DrawnRun>& drawn, bug::Trial& trial,
                          const ScreenOptions& options) {
  if (options.recordPath.empty() && options.screenshotPath.empty()) return "";
  if (!options.recordPath.empty() && trial.settings.displayInterval != 2) {
    return "--record needs --display-interval 2: a recording holds the interval at 2";
  }
  drawn = std::make_unique<DrawnRun>();
  platform::enterGraphicsMode(*drawn->platform);
  bug::drawRunStart(drawn->platform->screen, trial, drawn->run);
  if (!options.recordPath.empty() &&
      !bug::beginRecording(drawn->platform->screen, trial, drawn->run, options.recordPath, 1)) {
    return options.recordPath + ": " + std::strerror(errno);
  }
  return "";
}

int16_t drawnRunStep(DrawnRun& drawn, bug::Trial& trial) {
  const bool recording = drawn.run.recordingNumber != 0;
  if (bug::runStep(drawn.platform->screen, trial, drawn.run) == 0) return 0;
  return recording && drawn.run.recordingNumber == 0 ? kRecordingFailed : 1;
}

std::string finishDrawnRun(DrawnRun& drawn, const ScreenOptions& options) {
  std::string error;
  if (!options.screenshotPath.empty() &&
      !platform::saveScreenPng(options.screenshotPath, drawn.platform->screen, error)) {
    error = options.screenshotPath + ": " + error;
  }
  if (drawn.run.recordingNumber != 0) bug::endRecording(drawn.platform->screen, drawn.run);
  return error;
}

}  // namespace bugrun
