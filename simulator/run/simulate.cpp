#include "simulator/run/simulate.h"

#include <cctype>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "simulator/run/iext_line.h"
#include "simulator/run/pace.h"
#include "simulator/run/run_recording.h"
#include "simulator/run/run_screen.h"
#include "simulator/run/run_step.h"
#include "simulator/widgets/field_input.h"

namespace bug {

namespace {

using platform::Platform;

constexpr const char* kProgramTitle = "simulator";

// Shows a linking error on rows 1 and 2 of the text screen until a key.
void reportLinkError(Platform& platform, const LinkError& error) {
  platform::Screen& screen = platform.screen;
  platform::gotoXY(screen, 1, 1);
  platform::writeText(screen, error.message);
  platform::gotoXY(screen, 1, 2);
  platform::writeText(screen, error.hint);
  platform::readKey(platform);
  clearLine(screen, 1);
  clearLine(screen, 2);
  hideCursor(screen);
}

void showPace(Platform& platform, int16_t pace) {
  platform.backend.setTitle(std::string(kProgramTitle) + " - pace " + paceName(pace));
}

// Handles '+' and '-'; true when the key was one of them.
bool paceKey(Platform& platform, ScreenSettings& settings, uint8_t character) {
  if (character != '+' && character != '-') return false;
  settings.pace = changePace(settings.pace, character == '+' ? 1 : -1);
  showPace(platform, settings.pace);
  return true;
}

// Steps until a step stops, or Space or Esc; returns 1 for Esc.
int16_t runContinuous(Platform& platform, Trial& trial, RunState& run) {
  Pacer pacer;
  restartPacer(pacer, platform.backend.nowMs());
  for (;;) {
    if (runStep(platform.screen, trial, run) != 0) return 0;
    if (platform::testKey(platform) != 0) {
      const uint8_t character = platform::characterCode(platform::readKey(platform));
      if (character == platform::kEsc) return 1;
      if (character == platform::kSpace) return 0;
      if (paceKey(platform, run.settings, character)) restartPacer(pacer, platform.backend.nowMs());
    }
    const int waitMs = pacerTick(pacer, run.settings.pace, platform.backend.nowMs());
    if (waitMs > 0) platform::delay(platform, waitMs);
  }
}

// Starts recording to file number; false when the file cannot be created.
bool startRecording(Platform& platform, Trial& trial, RunState& run,
                    const std::string& recordingPath, int16_t number) {
  if (trial.stepCount % 4 != 0) {
    runStep(platform.screen, trial, run);
    runStep(platform.screen, trial, run);
  }
  return beginRecording(platform.screen, trial, run, recordingFileName(recordingPath, number),
                        number);
}

// Reads the rest of a line begun with a digit (no echo, until Enter) and
// applies it.
void readIextSetting(Platform& platform, Trial& trial, RunState& run, char first) {
  std::string line(1, first);
  for (;;) {
    const uint8_t character = platform::characterCode(platform::readKey(platform));
    if (character == platform::kEnter) break;
    if (line.size() < kIextLineCapacity) line.push_back(static_cast<char>(character));
  }
  RunSettings& settings = trial.settings;
  const IextCommand command = parseIextLine(line, settings);
  if (command.kind == IextCommand::Kind::ignore) return;
  platform::setColour(platform.screen, 3);
  if (command.kind == IextCommand::Kind::clear) {
    clearIextLabel(platform.screen);
    settings.iextSlot = -1;
    settings.iextNeuron = -1;
    return;
  }
  settings.iextSlot = static_cast<int16_t>(command.slot);
  settings.iextNeuron = settings.graphSpecs[command.slot].neuronIndex;
  settings.Iext = command.value;
  drawIextLabel(platform.screen, settings);
  run.iextChanged = true;
}

// However the run ends, the window title loses the pace, which only means
// something in a run.
struct RunEnd {
  Platform& platform;
  ~RunEnd() { platform.backend.setTitle(kProgramTitle); }
};

}  // namespace

int16_t simulate(Platform& platform, Trial& trial, ScreenSettings& screenSettings,
                 const std::string& recordingPath) {
  std::string recordingProblem;
  return simulate(platform, trial, screenSettings, recordingPath, recordingProblem);
}

int16_t simulate(Platform& platform, Trial& trial, ScreenSettings& screenSettings,
                 const std::string& recordingPath, std::string& recordingProblem) {
  recordingProblem.clear();
  LinkError error;
  if (!startTrial(trial, error)) {
    reportLinkError(platform, error);
    return 0;
  }
  startGraphics(platform);

  RunSettings& settings = trial.settings;
  const RunEnd end{platform};
  RunState run{screenSettings};
  platform::Screen& screen = platform.screen;
  drawRunStart(screen, trial, run);
  showPace(platform, screenSettings.pace);

  for (;;) {
    const uint16_t key = platform::readKey(platform);
    const uint8_t character = static_cast<uint8_t>(std::toupper(platform::characterCode(key)));
    const bool isRecording = run.recordingNumber != 0;
    if (character == 0) {
      const uint8_t scan = platform::scanCode(key);
      if (scan >= platform::kScanF1 && scan <= platform::kScanF10 &&
          !startRecording(platform, trial, run, recordingPath,
                          static_cast<int16_t>(scan - platform::kScanF1 + 1))) {
        recordingProblem = run.recording.problem;
        return 1;
      }
      continue;
    }
    switch (character) {
      case platform::kEsc:
        if (!isRecording) {
          recordingProblem = run.recording.problem;
          return 0;
        }
        endRecording(screen, run);
        break;
      case platform::kEnter:
        if (runContinuous(platform, trial, run) == 1) {
          if (run.recordingNumber == 0) {
            recordingProblem = run.recording.problem;
            return 0;
          }
          endRecording(screen, run);
        }
        break;
      case platform::kSpace:
        if (runStep(screen, trial, run) == 0) runStep(screen, trial, run);
        break;
      case 'D':
        if (isRecording) break;
        settings.displayInterval = static_cast<int16_t>(settings.displayInterval * 2);
        if (settings.displayInterval > 64) settings.displayInterval = 2;
        drawIntervalFigure(screen, settings.displayInterval);
        break;
      case platform::kTab:
        if (isRecording) break;
        screenSettings.neuronListShown = screenSettings.neuronListShown == 0 ? 1 : 0;
        redrawRightPanel(screen, settings.graphSpecs, screenSettings.neuronListShown);
        break;
      default:
        if (character >= '0' && character <= '9') {
          readIextSetting(platform, trial, run, static_cast<char>(character));
        } else {
          paceKey(platform, screenSettings, character);
        }
        break;
    }
  }
}

}  // namespace bug
