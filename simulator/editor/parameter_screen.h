// The parameter screen: shows one neuron's working copies on 22 rows and
// edits them until Ctrl-S (save), Ctrl-D (delete) or Esc (drop).
#pragma once

#include "platform/platform.h"
#include "simulator/editor/working_copy.h"

namespace bug {

void drawParameterScreen(platform::Screen& screen, const WorkingCopy& working, int cursorRow);
void parameterScreen(platform::Platform& platform, Network& network, WorkingCopy& working);

}  // namespace bug
