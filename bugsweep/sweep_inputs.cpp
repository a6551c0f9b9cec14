/*
 * Turns a sweep file into the inputs of a run and fixes the shape of its results. loadSweep works
 * in steps that build on each other: the parsed sweep gives the paths, the paths give the loaded
 * trial, and the final check needs both. The layout and row builders walk the sweep's axes in the
 * same order, so a row's cells meet their columns.
 */
#include "sweep_inputs.h"

#include "platform/input_file.h"
#include "platform/program_info.h"
#include "platform/same_file.h"
#include "sweep_trial.h"

namespace bugsweep {
namespace {

// Beyond the largest neuron file (about 23 KB) and environment file: the
// readers take no more of a file than this either.
constexpr size_t kLargestInput = size_t(64) << 10;

}  // namespace

std::string loadSweep(const std::string& path, FileKind kind, SweepInputs& inputs) {
  if (std::string error = readSweepFile(path, kind, inputs.sweep); !error.empty()) return error;
  const Sweep& sweep = inputs.sweep;
  std::string error;
  if (!bug::loadTrial(*inputs.loaded, sweep.network, sweep.environment, error)) return error;
  if (!platform::readFileStart(sweep.network, kLargestInput, inputs.networkBytes, error) ||
      !platform::readFileStart(sweep.environment, kLargestInput, inputs.environmentBytes, error)) {
    return error;
  }
  return checkTrials(sweep, *inputs.loaded);
}

std::string programName() {
  std::string name = platform::versionLine("bugsweep");
  // Drops the version line's last character; the line must not be empty, since pop_back on an
  // empty string is undefined.
  name.pop_back();
  return name;
}

RunInfo runInfo(const SweepInputs& inputs, const std::string& shard) {
  RunInfo info;
  info.file = inputs.sweep.text;
  info.program = programName();
  info.network = inputs.networkBytes;
  info.environment = inputs.environmentBytes;
  // The whole sweep's count, even when shard names just a part of it.
  info.rows = inputs.sweep.trialCount;
  info.shard = shard;
  return info;
}

void appendAxisColumns(const Sweep& sweep, std::vector<Column>& columns) {
  for (const Axis& axis : sweep.axes) {
    if (axis.vary.target != VaryTarget::seed) columns.push_back({axis.key, ColumnType::real});
  }
}

// Skips the same axes as appendAxisColumns; changing one test without the other would shift cells
// against columns. point.values has an entry per axis, the seed's included, so j indexes both.
void appendAxisCells(const Sweep& sweep, const TrialPoint& point, std::vector<Cell>& row) {
  for (size_t j = 0; j < sweep.axes.size(); ++j) {
    if (sweep.axes[j].vary.target != VaryTarget::seed) row.emplace_back(point.values[j]);
  }
}

Layout sweepLayout(const Sweep& sweep) {
  Layout layout{"sweep", "sweep_file", "trials", "trial", {{"seed", ColumnType::integer}}};
  appendAxisColumns(sweep, layout.columns);
  for (const Column& column : metricColumns()) layout.columns.push_back(column);
  return layout;
}

std::vector<Cell> trialRow(const Sweep& sweep, const TrialPoint& point,
                           const bug::experiments::Metrics& metrics) {
  // The trial number leads the row although the layout's columns start at seed: the layout names
  // it apart, as "trial".
  std::vector<Cell> row = {point.trial, int64_t(point.seed)};
  appendAxisCells(sweep, point, row);
  for (Cell& cell : metricCells(metrics)) row.push_back(std::move(cell));
  return row;
}

std::string outputNamesInput(const std::string& option, const std::string& output,
                             const SweepInputs& inputs) {
  for (const std::string& input :
       {inputs.sweep.path, inputs.sweep.network, inputs.sweep.environment}) {
    if (platform::sameFile(output, input)) {
      return option + " " + output + " would overwrite the input " + input;
    }
  }
  return "";
}

}  // namespace bugsweep
