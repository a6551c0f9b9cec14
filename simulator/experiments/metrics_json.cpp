/*
 * Builds the JSON text of a run's metrics by appending to one string. writeMetrics emits the
 * members of one object at a given indent, and metricsJson supplies the braces around them, once
 * for the measured window and once per named window. Keys are fixed words written as they are,
 * while window names go through jsonString.
 */
#include "simulator/experiments/metrics_json.h"

#include <charconv>
#include <cstdio>

#include "simulator/experiments/changes.h"

namespace bug::experiments {
namespace {

std::string number(double value) {
  char text[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same double,
  // whatever the locale. It adds no terminating zero, hence the end pointer.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string optional(const std::optional<double>& value) {
  return value ? number(*value) : "null";
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(u));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Writes neither the opening nor the closing brace. Each key ends in a comma, so legs has to stay
// last: it ends without one, and the caller adds what follows.
void writeMetrics(std::string& out, const Metrics& m, const std::string& indent) {
  const std::string in = indent + "  ";
  auto key = [&](const char* name, const std::string& value) {
    out += in + "\"" + name + "\": " + value + ",\n";
  };
  key("from", number(m.from));
  key("to", number(m.to));
  key("distance", number(m.distance));
  key("path_length", number(m.pathLength));
  key("mean_speed", optional(m.meanSpeed));
  key("alive_seconds", number(m.aliveSeconds));
  // A bug that lived gives false here, not null as the unset measures do.
  key("died", m.died ? std::to_string(*m.died) : "false");
  key("energy_eaten", number(m.energyEaten));
  key("touches", std::to_string(m.touches));
  key("stepping_frequency", optional(m.steppingFrequency));
  key("gait", jsonString(gaitName(m.gait)));
  out += in + "\"legs\": {\n";
  for (int i = 0; i < kLegCount; ++i) {
    const LegMetrics& leg = m.legs[i];
    out +=
        in + "  \"" + kLegNames[i] + "\": {\"lift_offs\": " + std::to_string(leg.liftOffs) +
        ", \"period\": " + optional(leg.period) + ", \"duty_factor\": " + optional(leg.dutyFactor) +
        ", \"phase\": " + optional(leg.phase) + ", \"phase_spread\": " + optional(leg.phaseSpread) +
        "}" + (i + 1 < kLegCount ? ",\n" : "\n");
  }
  out += in + "}";
}

}  // namespace

std::string metricsJson(const Metrics& measured,
                        const std::vector<std::pair<std::string, Metrics>>& windows) {
  std::string out = "{\n";
  writeMetrics(out, measured, "");
  out += ",\n  \"windows\": {";
  for (size_t w = 0; w < windows.size(); ++w) {
    out += (w == 0 ? "\n    " : ",\n    ") + jsonString(windows[w].first) + ": {\n";
    writeMetrics(out, windows[w].second, "    ");
    out += "\n    }";
  }
  // Without windows the object closes on the same line, as {}.
  out += windows.empty() ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

}  // namespace bug::experiments
