// One run on the run screen: its state, the drawing of its start, and one
// simulation step with the drawing and recording that follow the tick.
#pragma once

#include <cstdint>

#include "platform/screen.h"
#include "simulator/run/bug_drawing.h"
#include "simulator/run/recording_writer.h"
#include "simulator/core/simulation.h"

namespace bug {

struct RunState {
  int16_t stepCount = 0;  // ticks since the run started; wraps after 32767
  double plotTime = 0.0;  // seconds since the current plot sweep began
  bool iextChanged = false;
  Recording recording;
  BugFigure figure{};  // the bug as last drawn, erased by the next redraw
};

// Draws the run screen, the food patches and the bug on a screen already in
// graphics mode, and leaves the whole screen as viewport, clipping off.
void drawRunStart(platform::Screen& screen, Simulation& sim, RunState& run);
// One tick and what follows it. Returns 1 when the bug died in the tick or a
// recording write failed, else 0.
int16_t runStep(platform::Screen& screen, Simulation& sim, RunState& run);

}  // namespace bug
