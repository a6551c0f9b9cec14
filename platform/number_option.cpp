/*
 * Turns command-line text into numbers in two stages: digitsAt walks the text to check the
 * grammar, and conversion starts once the whole text has matched. Both parsers return an empty
 * string on success and otherwise a message that starts with the option's name and quotes the
 * text. The caller's value is assigned just before the successful return, so a refusal leaves it
 * as it was.
 */
#include "platform/number_option.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the digits at text[at..].
size_t digitsAt(const std::string& text, size_t at) {
  size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return end - at;
}

std::string refusal(const std::string& option, const std::string& text, const char* why) {
  return option + ": \"" + text + "\" " + why;
}

}  // namespace

std::string parseIntegerOption(const std::string& option, const std::string& text, int64_t low,
                               int64_t high, int64_t& value) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  const size_t digits = digitsAt(text, at);
  if (digits == 0 || at + digits != text.size()) {
    return refusal(option, text, "is not a whole number in decimal notation");
  }
  // Accumulate as a negative number, which reaches INT64_MIN.
  int64_t result = 0;
  bool overflow = false;
  for (size_t i = at; i < text.size(); ++i) {
    const int digit = text[i] - '0';
    // Tests whether result * 10 - digit would pass below INT64_MIN without computing it, since
    // signed overflow is undefined. With result at -922337203685477580 a digit 8 still fits and
    // gives INT64_MIN, while a digit 9 ends the loop.
    if (result < (INT64_MIN + digit) / 10) {
      overflow = true;
      break;
    }
    result = result * 10 - digit;
  }
  if (!negative && !overflow) {
    // 9223372036854775808 without a minus arrives here as INT64_MIN, which has no positive
    // counterpart in int64_t.
    if (result == INT64_MIN) {
      overflow = true;
    } else {
      result = -result;
    }
  }
  if (overflow || result < low || result > high) {
    return option + ": \"" + text + "\" lies outside " + std::to_string(low) + " .. " +
           std::to_string(high);
  }
  value = result;
  return "";
}

std::string parseRealOption(const std::string& option, const std::string& text, double& value) {
  size_t at = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  const size_t whole = digitsAt(text, at);
  at += whole;
  size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = digitsAt(text, at + 1);
    at += 1 + fraction;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  bool valid = whole + fraction > 0;
  if (valid && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+')) ++exponent;
    const size_t digits = digitsAt(text, exponent);
    valid = digits > 0;
    at = exponent + digits;
  }
  if (!valid || at != text.size())
    return refusal(option, text, "is not a number in decimal notation");
  const double result = std::strtod(text.c_str(), nullptr);
  // strtod gives infinity for a text such as 1e999; a literal "inf" has already failed the
  // grammar.
  if (std::isinf(result)) return refusal(option, text, "is too large");
  value = result;
  return "";
}

}  // namespace platform
