// Text console operations on the 80 x 25 cell buffer (columns and rows from 1).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace platform {

// Blanks all 25 rows in the current attribute and moves the cursor to (1, 1).
void clearScreen(Screen& screen);
void gotoXY(Screen& screen, int column, int row);
void setAttribute(Screen& screen, uint8_t attribute);
// Writes text at the cursor in the current attribute; the cursor advances,
// wrapping at column 80 and scrolling past row 25.
void writeText(Screen& screen, std::string_view text);
// printf-style variant of writeText.
void writeFormatted(Screen& screen, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Echoes one character; backspace (8) moves the cursor one column left.
void writeChar(Screen& screen, char character);

}  // namespace platform
