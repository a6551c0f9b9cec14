/*
 * Works out the columns of a trace in one visit of the trial's state, noting for each shown field
 * its column and its place in the row. fillTraceRow repeats the visit and takes the cells in turn,
 * so both must skip exactly the same fields.
 */
#include "trace_layout.h"

#include <cstring>

namespace bugsim {

TraceLayout traceLayout(const bug::Trial& trial) {
  TraceLayout layout;
  const bug::Network& net = trial.network;
  const int count = bug::countInUse(net.neuronCount, bug::kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    const bool named = net.neurons[i].name[0] != '\0';
    layout.named.push_back(named);
    if (named) layout.neurons.push_back(bug::nameText(net.neurons[i].name));
  }
  // fillTraceRow writes the tick to columns[0] without a cell, so this column must stay first.
  layout.columns.push_back({"tick", valueTypeOf<int64_t>()});
  bug::visitTrialState(trial, [&](const bug::StateField& field, const auto& value) {
    if (!field.trajectory || (field.slot >= 0 && !layout.named[size_t(field.slot)])) return;
    using Value = std::remove_cvref_t<decltype(value)>;
    // A per-neuron field is one column; its cells follow the named slots.
    int16_t column = -1;
    // Just per-neuron fields look for an existing column; a scalar or an array opens its own.
    for (size_t c = 0; c < layout.columns.size(); ++c) {
      if (field.slot >= 0 && layout.columns[c].key == field.name) column = int16_t(c);
    }
    if (column < 0) {
      TraceColumn added;
      added.key = field.name;
      if constexpr (std::is_array_v<Value>) {
        // The feet of the six legs, one array of them.
        if (std::strcmp(field.name, "foot") == 0) added.key = "feet";
        added.type = valueTypeOf<std::remove_extent_t<Value>>();
        added.width = int(std::extent_v<Value>);
        added.perLeg = std::extent_v<Value> == bug::kLegCount;
      } else {
        added.type = valueTypeOf<Value>();
        added.perNeuron = field.slot >= 0;
        added.width = added.perNeuron ? int(layout.neurons.size()) : 1;
      }
      column = int16_t(layout.columns.size());
      layout.columns.push_back(added);
    }
    // The offset is the number of cells the column already has: with slots 0 and 2 named, slot 2
    // gets offset 1.
    int16_t offset = 0;
    for (const TraceCell& cell : layout.cells) {
      if (cell.column == column) ++offset;
    }
    layout.cells.push_back({column, offset});
  });
  return layout;
}

}  // namespace bugsim
