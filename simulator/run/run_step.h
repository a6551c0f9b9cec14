// One run on the run screen: its state, the drawing of its start, and one
// simulation step with the drawing and recording that follow the tick.
#pragma once

#include <cstdint>

#include "platform/screen.h"
#include "simulator/core/trial.h"
#include "simulator/run/bug_drawing.h"
#include "simulator/run/live_gait.h"
#include "simulator/run/recording_writer.h"
#include "simulator/run/screen_settings.h"

namespace bug {

struct RunState {
  explicit RunState(ScreenSettings& screenSettings) : settings(screenSettings) {}

  ScreenSettings& settings;     // the panel and the pace, which outlive the run
  int16_t recordingNumber = 0;  // 1..10: the file nsN.sav being written; 0 none
  double plotTime = 0.0;        // seconds since the current plot sweep began
  bool iextChanged = false;
  bool died = false;  // a tick of this run reported the bug's death
  Recording recording;
  BugFigure figure{};   // the bug as last drawn, erased by the next redraw
  BugState shownBug{};  // the bug the figure was drawn from (its foot and mouth states)
  float drawnPatchRadius[kMaxPatches]{};  // radius each patch was last drawn with
  LiveGait gait;                          // the last two seconds, for the window title
};

// Draws the run screen, the food patches and the bug of a started trial on a
// screen already in graphics mode, and leaves the whole screen as viewport,
// clipping off.
void drawRunStart(platform::Screen& screen, const Trial& trial, RunState& run);
// One step and what follows it. Returns 1 when the bug died in the tick (then
// "RIP" is drawn) or a recording write failed, else 0.
int16_t runStep(platform::Screen& screen, Trial& trial, RunState& run);

}  // namespace bug
