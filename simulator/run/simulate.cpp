#include "simulator/run/simulate.h"

#include <cctype>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "simulator/run/iext_line.h"
#include "simulator/run/pace.h"
#include "simulator/run/run_recording.h"
#include "simulator/run/run_screen.h"
#include "simulator/run/run_step.h"
#include "simulator/widgets/field_input.h"
#include "simulator/widgets/window_title.h"

namespace bug {

namespace {

using platform::Platform;

constexpr std::string_view kDiedNote = "died: set a new energy with I";
// While a run goes on, the title's gait note is renewed this often.
constexpr uint64_t kGaitNoteMs = 250;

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

// The window title of a run: the pace, and what the run screen does not
// show: the gait of the last two seconds while a run goes on, the Iext line
// while it is typed (it is not echoed), or, once the bug has died, how a
// later run gets a live bug.
void showRunTitle(Platform& platform, const RunState& run, std::string_view typing = {},
                  std::string_view gait = {}) {
  // On purpose: "What the window title tells" (docs/behaviour-on-purpose.md).
  const std::string paceNote = "pace " + paceName(run.settings.pace);
  platform.backend.setTitle(
      windowTitle({paceNote, gait, typing.empty() && run.died ? kDiedNote : typing}));
}

// Handles '+' and '-'; true when the key was one of them.
bool paceKey(Platform& platform, RunState& run, uint8_t character) {
  if (character != '+' && character != '-') return false;
  run.settings.pace = changePace(run.settings.pace, character == '+' ? 1 : -1);
  showRunTitle(platform, run);
  return true;
}

// Steps until a step stops, or Space or Esc; returns 1 for Esc.
int16_t runContinuous(Platform& platform, Trial& trial, RunState& run) {
  Pacer pacer;
  restartPacer(pacer, platform.backend.nowMs());
  uint64_t gaitNoteDue = platform.backend.nowMs() + kGaitNoteMs;
  for (;;) {
    if (runStep(platform.screen, trial, run) != 0) return 0;
    if (platform::testKey(platform) != 0) {
      const uint8_t character = platform::characterCode(platform::readKey(platform));
      if (character == platform::kEsc) return 1;
      if (character == platform::kSpace) return 0;
      if (paceKey(platform, run, character)) restartPacer(pacer, platform.backend.nowMs());
    }
    const uint64_t now = platform.backend.nowMs();
    if (now >= gaitNoteDue) {
      showRunTitle(platform, run, {}, liveGaitNote(run.gait));
      gaitNoteDue = now + kGaitNoteMs;
    }
    const int waitMs = pacerTick(pacer, run.settings.pace, now);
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

// The Iext line as the title shows it while it is typed; characters without
// a glyph of their own there show as '?'.
std::string typingNote(std::string_view line) {
  std::string note = "typing Iext: ";
  for (char character : line) note += character >= ' ' && character < 127 ? character : '?';
  return note + "_";
}

// Reads the rest of a line begun with a digit (no echo, until Enter) and
// applies it.
void readIextSetting(Platform& platform, Trial& trial, RunState& run, char first) {
  std::string line(1, first);
  for (;;) {
    showRunTitle(platform, run, typingNote(line));
    const uint8_t character = platform::characterCode(platform::readKey(platform));
    if (character == platform::kEnter) break;
    if (line.size() < kIextLineCapacity) line.push_back(static_cast<char>(character));
  }
  showRunTitle(platform, run);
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
  bool diedShown = false;  // the title tells of the death
  platform::Screen& screen = platform.screen;
  drawRunStart(screen, trial, run);
  showRunTitle(platform, run);

  for (;;) {
    if (run.died && !diedShown) {
      diedShown = true;
      showRunTitle(platform, run);
    }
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
          paceKey(platform, run, character);
        }
        break;
    }
  }
}

}  // namespace bug
