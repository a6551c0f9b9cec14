/*
 * Appends the CSV text of a run to a string the caller owns: the header once, then one row per
 * call. Header and row visit the same trial state through the same filter, so a change to how one
 * treats a field must be made in the other too, or the columns shift.
 */
#include "csv_writer.h"

#include <charconv>
#include <type_traits>

#include "simulator/core/trial_state.h"
#include "simulator/experiments/changes.h"

namespace bugrun {
namespace {

// Shortest text that reads back to the same value; integers as they are.
template <typename Value>
void putValue(std::string& line, Value value) {
  line.push_back(',');
  if constexpr (std::is_floating_point_v<Value>) {
    // The shortest form of a double takes at most 24 characters, so the result's error code needs
    // no test.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    line.append(text, result.ptr);
  } else {
    line += std::to_string(value);
  }
}

// A trajectory field of a slot that holds no named neuron has no column.
bool shown(const bug::Trial& trial, const bug::StateField& field) {
  // The slot is tested first: a negative one belongs to no neuron and must not index the array.
  return field.trajectory && (field.slot < 0 || trial.network.neurons[field.slot].name[0] != '\0');
}

}  // namespace

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside is doubled: a"b becomes "a""b".
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

void appendCsvHeader(std::string& line, const bug::Trial& trial) {
  line += "tick";
  bug::visitTrialState(trial, [&](const bug::StateField& field, const auto& value) {
    if (!shown(trial, field)) return;
    // One column per leg name, while the row writes one value per array entry, so the two counts
    // must agree.
    if constexpr (std::is_array_v<std::remove_cvref_t<decltype(value)>>) {
      for (const char* leg : bug::experiments::kLegNames)
        line += std::string(",") + field.name + leg;
    } else if (field.slot >= 0) {
      const std::string name = bug::nameText(trial.network.neurons[field.slot].name);
      line += "," + csvField(std::string(field.name) + "_" + name);
    } else {
      line += std::string(",") + field.name;
    }
  });
  line.push_back('\n');
}

void appendCsvRow(std::string& line, const bug::Trial& trial, int64_t tick) {
  line += std::to_string(tick);
  bug::visitTrialState(trial, [&](const bug::StateField& field, const auto& value) {
    if (!shown(trial, field)) return;
    if constexpr (std::is_array_v<std::remove_cvref_t<decltype(value)>>) {
      for (const auto& entry : value) putValue(line, entry);
    } else {
      putValue(line, value);
    }
  });
  line.push_back('\n');
}

}  // namespace bugrun
