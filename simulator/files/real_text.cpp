/*
 * Converts float32 values to short decimal text in a chosen unit and back without losing a bit.
 * formatWith tries more and more digits and runs each candidate through the matching parse
 * function until the original bits return, so each format function depends on its parser using the
 * inverse conversion. Values that no decimal reproduces are written as raw bits, which parseWith
 * also accepts.
 */
#include "simulator/files/real_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "simulator/common/constants.h"

namespace bug {
namespace {

double powerOfTen(int exponent) {
  double p = 1.0;
  for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) p *= 10.0;
  return p;  // exact for the small exponents the units use
}

double toUnit(float value, int exponent) {
  return exponent >= 0 ? double(value) * powerOfTen(exponent)
                       : double(value) / powerOfTen(-exponent);
}

float fromUnit(double value, int exponent) {
  return float(exponent >= 0 ? value / powerOfTen(exponent) : value * powerOfTen(-exponent));
}

// Plain decimal notation for moderate magnitudes, scientific otherwise, of the
// scientific text that printf gives ("d.ddde+XX").
std::string readable(const std::string& scientific) {
  // "1.500e+02" gives digits "15" and exponent 2, hence "150"; "1.25e+00" gives "1.25"; "5e-03"
  // gives "0.005"; "1.5e+20" stays scientific as "1.5e20".
  const size_t e = scientific.find('e');
  std::string mantissa = scientific.substr(0, e);
  const int exp = std::atoi(scientific.c_str() + e + 1);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  if (exp >= -5 && exp < 16) {
    if (exp < 0) {
      out = "0." + std::string(size_t(-exp - 1), '0') + digits;
    } else if (size_t(exp) + 1 >= digits.size()) {
      out = digits + std::string(size_t(exp) + 1 - digits.size(), '0');
    } else {
      out = digits.substr(0, size_t(exp) + 1) + "." + digits.substr(size_t(exp) + 1);
    }
  } else {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "e" + std::to_string(exp);
  }
  return negative ? "-" + out : out;
}

std::string bitsText(float value) {
  char buffer[16];
  // Eight hex digits keep the complete pattern, including a NaN's sign and payload.
  std::snprintf(buffer, sizeof buffer, "bits:%08x", unsigned(std::bit_cast<uint32_t>(value)));
  return buffer;
}

// The shortest decimal of the value in a unit that parse reads back exactly.
template <typename Parse>
std::string formatWith(float value, double scaled, Parse parse) {
  if (std::isnan(value)) return bitsText(value);
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Seventeen significant digits identify any double, so trying more would not help.
  for (int digits = 1; digits <= 17; ++digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, scaled);
    const std::string text = readable(buffer);
    const std::optional<float> back = parse(text);
    // Comparing bits rather than values keeps -0 apart from 0, which compare equal as floats.
    if (back && std::bit_cast<uint32_t>(*back) == std::bit_cast<uint32_t>(value)) return text;
  }
  return bitsText(value);
}

// Reads a real in a unit; convert turns the decimal into the stored float32.
template <typename FromUnit>
std::optional<float> parseWith(std::string_view text, FromUnit convert) {
  if (text == "inf") return INFINITY;
  if (text == "-inf") return -INFINITY;
  if (text.starts_with("bits:")) {
    const std::string_view hex = text.substr(5);
    uint32_t bits = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    // Exactly eight hex digits are required, so a shortened or overlong pattern is refused.
    if (hex.size() != 8 || error != std::errc() || end != hex.data() + hex.size())
      return std::nullopt;
    return std::bit_cast<float>(bits);
  }
  double scaled = 0.0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(first, last, scaled, std::chars_format::general);
  // The whole text must be one finite number: empty text, trailing characters as in "5mV", and
  // "nan" are all refused.
  if (error != std::errc() || end != last || !std::isfinite(scaled)) return std::nullopt;
  const float value = convert(scaled);
  if (std::isinf(value)) return std::nullopt;  // out of float32 range
  return value;
}

float fromDegrees(double degrees) {
  return float(degrees * kPi / 180.0);
}

}  // namespace

std::string formatReal(float value, int exponent) {
  // The parser gets the same exponent, so the text reads back only in the unit it was written for.
  return formatWith(value, toUnit(value, exponent),
                    [&](std::string_view text) { return parseReal(text, exponent); });
}

std::optional<float> parseReal(std::string_view text, int exponent) {
  return parseWith(text, [&](double scaled) { return fromUnit(scaled, exponent); });
}

std::string formatDegrees(float heading) {
  // The float holds radians; the text holds degrees.
  return formatWith(heading, double(heading) * 180.0 / kPi, parseDegrees);
}

std::optional<float> parseDegrees(std::string_view text) {
  return parseWith(text, fromDegrees);
}

}  // namespace bug
