#include "simulator/run/run_recording.h"

#include "simulator/run/run_screen.h"

namespace bug {

bool beginRecording(platform::Screen& screen, Simulation& sim, RunState& run,
                    const std::string& fileName, int16_t number) {
  RunSettings& settings = sim.settings;
  closeRecording(run.recording);
  settings.recordingNumber = number;
  if (!createRecording(run.recording, fileName)) {
    settings.recordingNumber = 0;
    return false;
  }
  drawHelpWords(screen, number);
  if (settings.displayInterval > 2) {
    settings.displayInterval = 2;
    drawIntervalFigure(screen, settings.displayInterval);
  }
  if (settings.neuronListShown != 0) {
    settings.neuronListShown = 0;
    redrawRightPanel(screen, sim);
  }
  writeRecordingHeader(run.recording, sim);
  // Bytes that a frame leaves unwritten (rows of slots that are no Variable
  // plot, the Iext value of an unchanged frame) start at 0 in every file.
  for (RecordingFrame& frame : run.recording.frameBuffer) frame = RecordingFrame{};
  resetFrameBuffer(run.recording);
  run.iextChanged = iextLabelShown(settings);
  return true;
}

void endRecording(platform::Screen& screen, Simulation& sim, RunState& run) {
  closeRecording(run.recording);
  drawHelpWords(screen, 0);
  sim.settings.recordingNumber = 0;
}

}  // namespace bug
