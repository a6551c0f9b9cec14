// The external-current line typed during a run: "<slot digit>=<nA>", slot 1..5
// for the graph slots, 0 to stop the injection.
#pragma once

#include <string_view>

#include "simulator/core/run_settings.h"

namespace bug {

inline constexpr int kIextLineCapacity = 35;  // characters kept of a typed line

struct IextCommand {
  enum class Kind { ignore, clear, set };
  Kind kind = Kind::ignore;
  int slot = -1;       // 0..4 for set
  float value = 0.0f;  // nA, for set
};

// Interprets a typed line against the plot slots. A number of absolute
// value 100 or more (infinity too) as float32, or "nan", is ignored.
IextCommand parseIextLine(std::string_view line, const RunSettings& settings);
// The number at the start of text as the standard decimal-to-real
// conversion reads it: blanks, a sign, decimal or hexadecimal digits with a
// fraction and an exponent, "inf", "infinity" or "nan"; 0 when none.
double leadingNumber(std::string_view text);

}  // namespace bug
