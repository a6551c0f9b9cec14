// The dialog commands of the main menu. Each writes over the top rows of the
// menu screen and returns; the menu then draws itself again.
#pragma once

#include "simulator/menu/session.h"

namespace bug {

void readFilesCommand(Session& session);          // R
void writeFilesCommand(Session& session);         // W
void environmentCommand(Session& session);        // E
void initialConditionsCommand(Session& session);  // I
void graphCommand(Session& session);              // G
void recordingPathCommand(Session& session);      // P

}  // namespace bug
