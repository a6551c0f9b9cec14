// The metrics of a trial as the columns of a results table: the keys of
// bugrun's metrics JSON, the per-leg values as L1_lift_offs .. R3_phase_spread.
// A value that a window cannot give (JSON null) and "died": false are NULL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "simulator/experiments/metrics.h"

namespace bugsweep {

enum class ColumnType { real, integer, text };

struct Column {
  std::string name;
  ColumnType type = ColumnType::real;
};

// A value of a column: NULL, a whole number, a real or a text.
using Cell = std::variant<std::monostate, int64_t, double, std::string>;

// The metric columns, in the order of the metrics JSON.
std::vector<Column> metricColumns();
// The cells of the metric columns, in that order.
std::vector<Cell> metricCells(const bug::experiments::Metrics& metrics);
// The column's index, or -1.
int metricColumn(const std::string& name);
// A number of a cell (whole numbers as reals); none for NULL and texts.
std::optional<double> numberOf(const Cell& cell);

}  // namespace bugsweep
