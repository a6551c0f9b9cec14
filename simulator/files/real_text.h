// Reals in the text forms. A float32 is written in a scaled unit (the value
// times a power of ten) with the fewest digits that read back to the same
// bits; values that no decimal reproduces (NaN) are written as their bits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bug {

// The text of value x 10^exponent, e.g. formatReal(5e-8f, 6) == "0.05".
std::string formatReal(float value, int exponent);
// The float32 whose formatReal is text: a decimal in the scaled unit, "inf",
// "-inf", or "bits:XXXXXXXX" (8 hex digits of the stored float32).
std::optional<float> parseReal(std::string_view text, int exponent);

// A heading in degrees, read the way the initial-conditions dialog stores a
// typed angle (degrees x kPi / 180, as float32).
std::string formatDegrees(float heading);
std::optional<float> parseDegrees(std::string_view text);

}  // namespace bug
