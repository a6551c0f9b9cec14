// Text console operations on the 80 x 25 cell buffer (columns and rows from 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform {

// Blanks all 25 rows in the current attribute and moves the cursor to (1, 1).
void clearScreen(Screen& screen);
// Moves the cursor; row 26 (one below the last row) hides it. A position
// outside columns 1..80 or rows 1..26 is ignored.
void gotoXY(Screen& screen, int column, int row);
void setAttribute(Screen& screen, uint8_t attribute);
// Writes text at the cursor in the current attribute; the cursor advances,
// wrapping at column 80 and scrolling past row 25. Backspace (8) moves the
// cursor one column left (not past column 1), carriage return (13) to
// column 1, line feed (10) to column 1 of the next row; bell (7) is ignored.
// Every other code is shown with its glyph. The scroll happens when a
// character is written below row 25, so filling row 25 scrolls nothing.
void writeText(Screen& screen, std::string_view text);
// printf-style variant of writeText.
void writeFormatted(Screen& screen, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Echoes one character, with the control codes of writeText.
void writeChar(Screen& screen, char character);

// Reading the cells back (for tests and screenshots of text).
// The 80 characters of a row (1..25), trailing blanks included.
std::string rowText(const Screen& screen, int row);
uint8_t cellCharacter(const Screen& screen, int column, int row);
uint8_t cellAttribute(const Screen& screen, int column, int row);

}  // namespace platform
