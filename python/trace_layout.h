// The columns of a trace: the trajectory fields of the trial's state, as
// visitTrialState lists them and the CSV shows them, each field one array:
// a scalar one value per row, a per-leg array one per leg, a per-neuron
// field one per named neuron (in slot order). The caller gives each column
// its memory; fillTraceRow writes one row of every column.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "simulator/core/trial_state.h"

namespace bugsim {

// A column's element type as NumPy names it: kind 'i' (signed), 'u'
// (unsigned), 'f' (floating point) or 'b' (bool), and its size in bytes.
struct ValueType {
  char kind = 'f';
  uint8_t size = 8;
};

template <typename Value>
constexpr ValueType valueTypeOf() {
  static_assert(std::is_arithmetic_v<Value>, "a state field that is no number");
  const char kind = std::is_same_v<Value, bool>       ? 'b'
                    : std::is_floating_point_v<Value> ? 'f'
                    : std::is_signed_v<Value>         ? 'i'
                                                      : 'u';
  return {kind, uint8_t(sizeof(Value))};
}

struct TraceColumn {
  std::string key;  // the field's name; "tick" first, the feet as "feet"
  ValueType type;
  int width = 1;           // values per row: 1, the legs or the named neurons
  bool perNeuron = false;  // one value per named neuron
  bool perLeg = false;     // one value per leg
  void* values = nullptr;  // rows x width values of the type, given by the caller
};

// Where the value of one shown field goes: its column and its place in a row.
struct TraceCell {
  int16_t column = 0;
  int16_t offset = 0;
};

struct TraceLayout {
  std::vector<TraceColumn> columns;
  std::vector<TraceCell> cells;      // one per shown field, in the order visited
  std::vector<std::string> neurons;  // the named slots' names, in slot order
  std::vector<bool> named;           // per slot below the count
};

TraceLayout traceLayout(const bug::Trial& trial);

// Writes the trial's state after tick into row of every column.
inline void fillTraceRow(const TraceLayout& layout, const bug::Trial& trial, int64_t tick,
                         int64_t row) {
  static_cast<int64_t*>(layout.columns[0].values)[row] = tick;
  size_t next = 0;
  bug::visitTrialState(trial, [&](const bug::StateField& field, const auto& value) {
    if (!field.trajectory || (field.slot >= 0 && !layout.named[size_t(field.slot)])) return;
    const TraceCell cell = layout.cells[next++];
    const TraceColumn& column = layout.columns[size_t(cell.column)];
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_array_v<Value>) {
      auto* out = static_cast<std::remove_extent_t<Value>*>(column.values) + row * column.width;
      for (size_t i = 0; i < std::extent_v<Value>; ++i) out[i] = value[i];
    } else {
      static_cast<Value*>(column.values)[row * column.width + cell.offset] = value;
    }
  });
}

}  // namespace bugsim
