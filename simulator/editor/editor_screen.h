// Small console helpers shared by the editor's screens.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace bug {

inline constexpr uint8_t kNormalAttribute = 7;
inline constexpr uint8_t kKeyBarAttribute = 0x71;
// Where the editor says that an action was refused, until a key is pressed.
inline constexpr int kMessageRow = 23;

void writeAt(platform::Screen& screen, int column, int row, std::string_view text);
// A number in the given printf format; a long one wraps at column 80 onto
// the next rows as all console text does.
void writeNumberAt(platform::Screen& screen, int column, int row, const char* format, double value);
// The key-help bar: the text, padded with spaces to 80 columns, in the bar
// attribute at column 1 of row 24.
void writeKeyBar(platform::Screen& screen, std::string_view text);

}  // namespace bug
