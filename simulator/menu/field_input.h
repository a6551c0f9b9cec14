// Console field input shared by the dialogs and the editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace bug {

// Places the cursor at (column, row) and waits until a key is available;
// returns its code and leaves it in the buffer.
uint16_t waitForKeyAt(platform::Platform& platform, int column, int row);
// Removes the waiting key.
void takeKey(platform::Platform& platform);
// Line input with limit L: at most L - 1 characters, echoed; Backspace and
// Left erase; other extended keys are ignored; Enter ends the line.
std::string readLine(platform::Platform& platform, int limit);
// Leading blanks, optional sign, digits; the value modulo 65536 as int16.
int16_t toInteger(std::string_view text);
// Standard decimal conversion; 0.0 when there is no number.
double toReal(std::string_view text);
// Reads one key; yes only for Y or y.
bool askYesNo(platform::Platform& platform);
// Cursor to row 26, column 1.
void hideCursor(platform::Screen& screen);
// 62 spaces from column 1 of the row.
void clearLine(platform::Screen& screen, int row);

}  // namespace bug
