/*
 * Turns the metrics of one trial into a row for a results table. The column list and the cell list
 * are built separately, eleven values for the whole trial and then five for each leg, and only
 * their order ties a value to its name. A metric added, moved or removed in one has to change in
 * the other at the same place.
 */
#include "metric_columns.h"

#include "simulator/experiments/changes.h"

namespace bugsweep {
namespace {

namespace ex = bug::experiments;

// The order has to be that of the five values that metricCells appends for a leg.
constexpr const char* kLegKeys[] = {"lift_offs", "period", "duty_factor", "phase", "phase_spread"};

}  // namespace

std::vector<Column> metricColumns() {
  std::vector<Column> columns = {
      {"from", ColumnType::real},       {"to", ColumnType::real},
      {"distance", ColumnType::real},   {"path_length", ColumnType::real},
      {"mean_speed", ColumnType::real}, {"alive_seconds", ColumnType::real},
      {"died", ColumnType::integer},    {"energy_eaten", ColumnType::real},
      {"touches", ColumnType::integer}, {"stepping_frequency", ColumnType::real},
      {"gait", ColumnType::text}};
  for (const char* leg : ex::kLegNames) {
    for (const char* key : kLegKeys) {
      // Compared as std::string because == on two char pointers would compare addresses. Only this
      // count is stored as INTEGER.
      const bool whole = std::string(key) == "lift_offs";
      columns.push_back(
          {std::string(leg) + "_" + key, whole ? ColumnType::integer : ColumnType::real});
    }
  }
  return columns;
}

namespace {

// An absent value becomes the empty variant, which stands for NULL, and so stays distinct from a
// measured 0.
Cell optional(const std::optional<double>& value) {
  return value ? Cell(*value) : Cell();
}

}  // namespace

std::vector<Cell> metricCells(const ex::Metrics& m) {
  std::vector<Cell> cells = {m.from,
                             m.to,
                             m.distance,
                             m.pathLength,
                             optional(m.meanSpeed),
                             m.aliveSeconds,
                             m.died ? Cell(*m.died) : Cell(),
                             m.energyEaten,
                             m.touches,
                             optional(m.steppingFrequency),
                             std::string(ex::gaitName(m.gait))};
  // The legs have to come in the order of kLegNames, from which the column names are made.
  for (const ex::LegMetrics& leg : m.legs) {
    cells.emplace_back(int64_t(leg.liftOffs));
    cells.push_back(optional(leg.period));
    cells.push_back(optional(leg.dutyFactor));
    cells.push_back(optional(leg.phase));
    cells.push_back(optional(leg.phaseSpread));
  }
  return cells;
}

// The index counts metric columns only, so it fits a result of metricCells but not a table row
// that has other columns in front.
int metricColumn(const std::string& name) {
  const std::vector<Column> columns = metricColumns();
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == name) return int(i);
  }
  return -1;
}

// The pointer form of get_if gives null on another type instead of throwing, so NULL and text fall
// through to the end.
std::optional<double> numberOf(const Cell& cell) {
  if (const auto* whole = std::get_if<int64_t>(&cell)) return double(*whole);
  if (const auto* real = std::get_if<double>(&cell)) return *real;
  return std::nullopt;
}

}  // namespace bugsweep
