#include "simulator/run/iext_line.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace bug {

double leadingNumber(std::string_view text) {
  const std::string terminated(text);
  return std::strtod(terminated.c_str(), nullptr);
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
  // On purpose: "Numbers on the Iext line" (docs/behaviour-on-purpose.md).
  // "nan" is no current: the line is ignored like one of 100 or more.
  const double typed = leadingNumber(line.substr(2));
  if (std::isnan(typed) || std::fabs(typed) >= 100) return command;
  const auto value = static_cast<float>(typed);
  if (std::fabs(value) >= 100) return command;
  command.kind = IextCommand::Kind::set;
  command.value = value;
  return command;
}

}  // namespace bug
