#include "simulator/run/run_recording.h"

#include "simulator/run/run_screen.h"

namespace bug {

bool beginRecording(platform::Screen& screen, Trial& trial, RunState& run,
                    const std::string& fileName, int16_t number) {
  RunSettings& settings = trial.settings;
  run.recordingNumber = number;
  // The header goes to the file at once: a recording that cannot hold even
  // its header does not start.
  if (!createRecording(run.recording, fileName) || !writeRecordingHeader(run.recording, trial)) {
    run.recordingNumber = 0;
    return false;
  }
  drawHelpWords(screen, number);
  if (settings.displayInterval > 2) {
    settings.displayInterval = 2;
    drawIntervalFigure(screen, settings.displayInterval);
  }
  if (run.settings.neuronListShown != 0) {
    run.settings.neuronListShown = 0;
    redrawRightPanel(screen, settings.graphSpecs, 0);
  }
  // Bytes that a frame leaves unwritten (rows of slots that are no Variable
  // plot, the Iext value of an unchanged frame) start at 0 in every file.
  for (RecordingFrame& frame : run.recording.frameBuffer) frame = RecordingFrame{};
  resetFrameBuffer(run.recording);
  run.iextChanged = iextLabelShown(settings);
  return true;
}

void endRecording(platform::Screen& screen, RunState& run) {
  closeRecording(run.recording);
  drawHelpWords(screen, 0);
  run.recordingNumber = 0;
}

}  // namespace bug
