// Console field input shared by the dialogs and the editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/format_text.h"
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
// Standard decimal conversion (sign, digits, fraction, exponent); 0.0 when
// there is no number. The result is always finite: a value too large for a
// double gives the largest double of its sign.
double toReal(std::string_view text);
// Reads one key; yes only for Y or y.
bool askYesNo(platform::Platform& platform);
// Cursor to row 26, column 1.
void hideCursor(platform::Screen& screen);
// 62 spaces from column 1 of the row.
void clearLine(platform::Screen& screen, int row);

// printf-style formatting into a string, for prompts.
using platform::formatText;
// Shows a one-line message at column 1 of the row (cut to 79 columns), waits
// for a key, takes it and blanks the message again.
void showMessageAndWait(platform::Platform& platform, int row, std::string_view message);

// Where a field sits and what it takes. The prompt is written at column 1 of
// the row; typing starts at the column after blank spaces have erased the
// shown value; at most limit - 1 characters can be typed.
struct Field {
  int column;
  int row;
  int blank;
  int limit;
};

enum class FieldOutcome {
  kept,     // Enter: the value is unchanged
  stored,   // a new value was stored
  escaped,  // Esc: the dialog ends
};

// An integer field: values outside low..high are refused and the question is
// asked again with the prompt showing the old value. An accepted value is
// stored and, when writeBack is set, shown at the field with "%d".
FieldOutcome askInteger(platform::Platform& platform, const std::string& prompt, const Field& field,
                        int low, int high, int16_t& value, bool writeBack = true);
// A text field: the typed text, possibly empty, replaces the value.
FieldOutcome askText(platform::Platform& platform, const std::string& prompt, const Field& field,
                     std::string& value);

}  // namespace bug
