// What the simulator program holds from start to end: the platform, the one
// trial and the run screen's settings, the file names shown on the menu and the recording path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "simulator/core/trial.h"
#include "simulator/run/screen_settings.h"

namespace bug {

struct Session {
  explicit Session(platform::Platform& platform_) : platform(platform_) {}
  platform::Platform& platform;
  Trial trial;
  ScreenSettings screenSettings;
  std::string neuronFileName;       // at most 37 characters; empty = none
  std::string environmentFileName;  // at most 37 characters; empty = none
  std::string recordingPath;        // at most 24 characters, no trailing separator
  int16_t recordingPathFailed = 0;  // result of the last S, until the menu shows it
  std::string recordingProblem;     // why the last S's recording failed, until shown
};

// Start-up: the tables and settings take their start values when the session
// is made; this seeds the random generator with the low 16 bits of the
// calendar time in seconds.
void startSession(Session& session, int64_t calendarSeconds);

void drawMenu(Session& session);
// Draws the menu and runs commands until Q.
void runMainMenu(Session& session);
// The loop of runMainMenu after the first drawing: reads command keys until
// Q, drawing the menu again after each command and ignoring other keys.
void runMenuCommands(Session& session);

}  // namespace bug
