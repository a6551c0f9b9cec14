// Compares two trials' states field by field through the state visitor, so
// that every field of the state takes part and a difference is named.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "simulator/core/trial_state.h"

namespace bug::test {

struct VisitedField {
  std::string name;  // with the slot of a per-neuron field
  std::vector<unsigned char> bytes;
};

inline std::vector<VisitedField> visitedFields(const Trial& trial) {
  std::vector<VisitedField> fields;
  visitTrialState(trial, [&](const StateField& field, const auto& value) {
    VisitedField visited{field.name, std::vector<unsigned char>(sizeof value)};
    if (field.slot >= 0) visited.name += "[" + std::to_string(field.slot) + "]";
    std::memcpy(visited.bytes.data(), &value, sizeof value);
    fields.push_back(std::move(visited));
  });
  return fields;
}

// The name of the first field whose bytes differ (or "count" when the two
// states have different numbers of fields); empty when the states are equal.
inline std::string firstDifference(const Trial& a, const Trial& b) {
  const std::vector<VisitedField> x = visitedFields(a);
  const std::vector<VisitedField> y = visitedFields(b);
  if (x.size() != y.size()) return "count";
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].name != y[i].name || x[i].bytes != y[i].bytes) return x[i].name;
  }
  return "";
}

}  // namespace bug::test
