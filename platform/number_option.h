// The one grammar of numbers on every program's command line: decimal only.
// An integer is an optional sign and digits (leading zeros are decimal, not
// octal); a real is an optional sign, digits with an optional point and an
// optional exponent. Empty text, hexadecimal, "inf", "nan", trailing text and
// values too large for the option are refused with a message that names the
// option.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Returns "" and sets value, or the message.
std::string parseIntegerOption(const std::string& option, const std::string& text, int64_t low,
                               int64_t high, int64_t& value);
// A real too small for a double reads as 0, as a decimal conversion gives.
std::string parseRealOption(const std::string& option, const std::string& text, double& value);

}  // namespace platform
