// The "RIP" mark that replaces the energy figure when the bug dies.
#pragma once

#include "platform/screen.h"

namespace bug {

// Clears (430, 336)-(454, 348) in the current fill and writes "RIP" at
// (430, 336), left and top aligned, in the current colour; the viewport is
// set to the whole screen, clipping off, as everywhere on the status line.
void drawRipMark(platform::Screen& screen);

}  // namespace bug
