/*
 * Draws the main menu and runs the command of each key until Q. Commands write over the menu
 * screen, so the menu is drawn again after each one. The Session carries the state between them:
 * file names and the recording path appear as status lines, and a failed recording leaves its
 * messages there for the next drawing.
 */
#include <cctype>

#include "platform/console.h"
#include "platform/keys.h"
#include "simulator/editor/neuron_editor.h"
#include "simulator/menu/commands.h"
#include "simulator/menu/session.h"
#include "simulator/run/simulate.h"
#include "simulator/widgets/field_input.h"

namespace bug {
namespace {

constexpr uint8_t kBright = 15;
constexpr uint8_t kNormal = 7;

// The key letter is kept apart from the rest of the label because the two are drawn in different
// brightness.
struct MenuLine {
  char key;
  const char* rest;
};

// Used for drawing only. A new entry also needs a case in runCommand; Q is handled in
// runMenuCommands instead.
constexpr MenuLine kMenuLines[] = {
    {'R', "ead files"},
    {'W', "rite files"},
    {'N', "euron data modification"},
    {'E', "nvironment specification"},
    {'I', "nitialize conditions"},
    {'G', "raph specification"},
    {'P', "ath specification for recording"},
    {'S', "imulate"},
    {'Q', "uit"},
};

void writeStatus(platform::Screen& screen, int row, const char* label, const std::string& value) {
  // A name not yet set shows no label either.
  if (value.empty()) return;
  platform::gotoXY(screen, 37, row);
  platform::writeFormatted(screen, "%s%s", label, value.c_str());
}

void simulateCommand(Session& session) {
  // The outcome is stored rather than shown, since the text menu is drawn only after graphics mode
  // is left; drawMenu then reports it.
  session.recordingPathFailed =
      simulate(session.platform, session.trial, session.screenSettings, session.recordingPath,
               session.recordingProblem);
  platform::leaveGraphicsMode(session.platform);
}

// Runs the command of a menu key; false for a key that names no command.
bool runCommand(Session& session, char command) {
  switch (command) {
    case 'R':
      readFilesCommand(session);
      return true;
    case 'W':
      writeFilesCommand(session);
      return true;
    case 'N':
      neuronEditor(session.platform, session.trial.network, session.neuronFileName);
      return true;
    case 'E':
      environmentCommand(session);
      return true;
    case 'I':
      initialConditionsCommand(session);
      return true;
    case 'G':
      graphCommand(session);
      return true;
    case 'P':
      recordingPathCommand(session);
      return true;
    case 'S':
      simulateCommand(session);
      return true;
    default:
      // Tells the caller that nothing was written over, so the menu needs no redraw.
      return false;
  }
}

}  // namespace

void startSession(Session& session, int64_t calendarSeconds) {
  // Only the low 16 bits of the time are kept, so the seed lies in 0 to 65535 and comes round
  // again after 65536 seconds, about 18 hours.
  seedRandom(session.trial.random, static_cast<uint32_t>(calendarSeconds & 0xFFFF));
}

void drawMenu(Session& session) {
  platform::Screen& screen = session.platform.screen;
  platform::setAttribute(screen, kNormal);
  platform::clearScreen(screen);
  int messageRow = 1;
  if (session.recordingPathFailed != 0) {
    platform::gotoXY(screen, 1, 1);
    platform::writeText(screen, "Recording path not found, Press P to change");
    // Reset once shown, so the message is gone at the next drawing.
    session.recordingPathFailed = 0;
    messageRow = 2;
  }
  // The file and the reason of a recording that failed, below the message
  // above when there is one.
  if (!session.recordingProblem.empty()) {
    platform::gotoXY(screen, 1, messageRow);
    platform::writeText(screen, session.recordingProblem);
    session.recordingProblem.clear();
  }
  // Nine entries two rows apart fill rows 8 to 24.
  int row = 8;
  for (const MenuLine& line : kMenuLines) {
    platform::gotoXY(screen, 5, row);
    platform::setAttribute(screen, kBright);
    platform::writeChar(screen, line.key);
    platform::setAttribute(screen, kNormal);
    platform::writeText(screen, line.rest);
    row += 2;
  }
  // Row 8, column 37 is also where readFilesCommand writes a newly read neuron file name; the two
  // places must agree.
  writeStatus(screen, 8, "Neuron file: ", session.neuronFileName);
  writeStatus(screen, 9, "Environment file: ", session.environmentFileName);
  writeStatus(screen, 10, "Recording path: ", session.recordingPath);
  hideCursor(screen);
}

void runMainMenu(Session& session) {
  drawMenu(session);
  runMenuCommands(session);
}

// Expects the menu to be on the screen already, as runMainMenu ensures. Q returns to the caller; a
// closed window leaves by the exception that main catches.
void runMenuCommands(Session& session) {
  for (;;) {
    // Upper-casing lets r and R name the same command.
    char command = static_cast<char>(
        std::toupper(platform::characterCode(platform::readKey(session.platform))));
    if (command == 'Q') return;
    if (runCommand(session, command)) drawMenu(session);
  }
}

}  // namespace bug
