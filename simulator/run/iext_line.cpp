#include "simulator/run/iext_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace bug {

double leadingDecimal(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Only digits, a point and an exponent are taken: no "inf", "nan" or hex.
  if (at >= text.size() || !((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) return 0;
  double value = 0;
  const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value,
                                      std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return 0;
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the plain decimal just matched
    // converts to infinity or to (nearly) 0.
    const std::string digits(text.data() + at, result.ptr);
    value = std::strtod(digits.c_str(), nullptr);
  }
  return negative ? -value : value;
}

IextCommand parseIextLine(std::string_view line, const RunSettings& settings) {
  IextCommand command;
  if (line.size() < 2 || line[0] < '0' || line[0] > '5' || line[1] != '=') return command;
  command.slot = line[0] - '0' - 1;
  if (command.slot < 0) {
    command.kind = IextCommand::Kind::clear;
    return command;
  }
  if (settings.graphSpecs[command.slot].kind != kGraphVariable) return command;
  const auto value = static_cast<float>(leadingDecimal(line.substr(2)));
  if (!std::isfinite(value) || std::fabs(value) >= 100) return command;
  command.kind = IextCommand::Kind::set;
  command.value = value;
  return command;
}

}  // namespace bug
