// A sweep or evolution file with what it names, read once before a run: the
// files loaded into a trial that every trial copies, their bytes as read (kept
// with the results), and the layout of the results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "metric_columns.h"
#include "results_db.h"
#include "simulator/core/trial.h"
#include "simulator/experiments/metrics.h"
#include "sweep_file.h"
#include "trial_plan.h"

namespace bugsweep {

struct SweepInputs {
  Sweep sweep;
  std::unique_ptr<bug::Trial> loaded = std::make_unique<bug::Trial>();
  std::vector<uint8_t> networkBytes;
  std::vector<uint8_t> environmentBytes;
};

// Reads the file and its network and environment, and checks the trials
// against them (checkTrials). "" or the refusal.
std::string loadSweep(const std::string& path, FileKind kind, SweepInputs& inputs);

// "bugsweep VERSION".
std::string programName();
// The info row of a run of the inputs; shard empty for the whole run.
RunInfo runInfo(const SweepInputs& inputs, const std::string& shard);

// The table "trials": the trial number, its seed, a column per varied key
// (the seed's is the seed column) and the metric columns.
Layout sweepLayout(const Sweep& sweep);
// A row of that table.
std::vector<Cell> trialRow(const Sweep& sweep, const TrialPoint& point,
                           const bug::experiments::Metrics& metrics);
// The cells of the varied keys other than the seed, in the sweep's order.
void appendAxisCells(const Sweep& sweep, const TrialPoint& point, std::vector<Cell>& row);
// The columns of those keys.
void appendAxisColumns(const Sweep& sweep, std::vector<Column>& columns);

// The output names an input of the run: the message, or "".
std::string outputNamesInput(const std::string& option, const std::string& output,
                             const SweepInputs& inputs);

}  // namespace bugsweep
