/*
 * Applies an experiment's changes to a trial at the ticks where their windows begin or end, so
 * that nothing has to be rebuilt in between. The readers and addChange fill the Experiment.
 * prepareExperiment then sets the start pose, keeps a copy of the unchanged network and lists the
 * boundary ticks; reachBoundary is meant to be called at each of these in rising order, to edit
 * the tables and refill the perturbations.
 */
#include "simulator/experiments/experiment.h"

#include <algorithm>

#include "simulator/coupling/coupling_plan.h"
#include "simulator/experiments/table_changes.h"
#include "simulator/files/real_text.h"
#include "simulator/network/linking.h"
#include "simulator/network/network_plan.h"

namespace bug::experiments {
namespace {

PerturbationKind perturbationOf(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::pulse:
      return PerturbationKind::pulse;
    case ChangeKind::clamp:
      return PerturbationKind::clamp;
    case ChangeKind::lesion:
      return PerturbationKind::lesion;
    default:
      return PerturbationKind::lift;
  }
}

bool acts(const Change& change, int64_t tick) {
  // The end is excluded: a window from 0 to 100 acts on ticks 0 to 99, and one starting at 100
  // does not overlap it.
  return change.window.first <= tick && tick < change.window.end;
}

// Refilled from empty each time, in the order addChange keeps, so a lesion comes after a clamp of
// the same neuron.
void fillPerturbations(Perturbations& table, const std::vector<Change>& changes, int64_t tick) {
  table.count = 0;
  for (const Change& change : changes) {
    if (isTableChange(change.kind) || !acts(change, tick)) continue;
    if (table.count == kMaxPerturbations) break;
    Perturbation& p = table.acting[table.count++];
    p.kind = perturbationOf(change.kind);
    p.target = change.kind == ChangeKind::lift ? change.leg : change.neuron;
    p.value = change.amount;
  }
}

}  // namespace

std::string readStartPose(const std::string& where, const std::string& text, StartPose& pose) {
  const size_t first = text.find(',');
  const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
  if (second == std::string::npos || text.find(',', second + 1) != std::string::npos) {
    return where + ": \"" + text + "\" is not X,Y,HEADING";
  }
  const std::string words[] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                               text.substr(second + 1)};
  std::optional<float> values[3];
  for (int k = 0; k < 3; ++k) {
    double decimal = 0.0;
    if (std::string error = readReal(where, words[k], decimal); !error.empty()) return error;
    const std::string word = words[k][0] == '+' ? words[k].substr(1) : words[k];
    values[k] = k < 2 ? parseReal(word, 0) : parseDegrees(word);
    if (!values[k]) return where + ": \"" + words[k] + "\" is too large";
  }
  // Written only after all three numbers were read, so a refusal leaves the pose as it was.
  pose = {*values[0], *values[1], *values[2]};
  return "";
}

std::string readMeasure(const std::string& where, const std::string& text, int64_t runTicks,
                        MeasureWindow& measure) {
  const size_t at = text.rfind('@');
  // The window is required and the name must not be empty. The last '@' splits, so the name may
  // hold others.
  if (at == std::string::npos || at == 0) return where + ": \"" + text + "\" is not NAME@T0-T1";
  measure.name = text.substr(0, at);
  return readWindow(where, text.substr(at + 1), runTicks, measure.window);
}

std::string addChange(Experiment& experiment, Change change) {
  if (!isTableChange(change.kind)) {
    const auto perturbations =
        std::count_if(experiment.changes.begin(), experiment.changes.end(),
                      [](const Change& c) { return !isTableChange(c.kind); });
    if (perturbations == kMaxExperimentPerturbations) {
      return change.option + ": more than " + std::to_string(kMaxExperimentPerturbations) +
             " pulses, clamps, lesions and lifts";
    }
  }
  // upper_bound puts the change after those of its own kind, so they keep the order given. With
  // set, set, clamp in the list, a weight goes in before the clamp. The search relies on a sorted
  // list, which each insert here preserves.
  const auto after =
      std::upper_bound(experiment.changes.begin(), experiment.changes.end(), change.kind,
                       [](ChangeKind kind, const Change& c) { return kind < c.kind; });
  experiment.changes.insert(after, std::move(change));
  return "";
}

void prepareExperiment(Trial& trial, const Experiment& experiment, ExperimentRun& run) {
  if (experiment.start) {
    trial.world.bug.x = experiment.start->x;
    trial.world.bug.y = experiment.start->y;
    trial.world.bug.heading = experiment.start->heading;
  }
  // Must be copied before the first table change, so that it holds the untouched values for later
  // boundaries.
  run.original = std::make_unique<Network>(trial.network);
  // Tick 0 is a boundary even without changes. Windows 0-100 and 50-100 give 0, 0, 100, 50, 100,
  // reduced to 0, 50, 100 below; unique drops only equal neighbours, so the sort comes first.
  run.boundaries = {0};
  for (const Change& change : experiment.changes) {
    run.boundaries.push_back(change.window.first);
    run.boundaries.push_back(change.window.end);
  }
  std::sort(run.boundaries.begin(), run.boundaries.end());
  run.boundaries.erase(std::unique(run.boundaries.begin(), run.boundaries.end()),
                       run.boundaries.end());
  run.next = 0;
  applyTableChanges(trial.network, *run.original, experiment.changes, 0);
}

bool reachBoundary(Trial& trial, const Experiment& experiment, ExperimentRun& run, int64_t k,
                   LinkError& error) {
  ++run.next;
  // Tick 0 is left out because prepareExperiment has already applied its table changes.
  const bool tablesChange =
      k > 0 &&
      std::any_of(experiment.changes.begin(), experiment.changes.end(), [k](const Change& c) {
        return isTableChange(c.kind) && (c.window.first == k || c.window.end == k);
      });
  if (tablesChange) {
    applyTableChanges(trial.network, *run.original, experiment.changes, k);
    // The plans are built from the network once it is linked. On a failure they stay as they were,
    // while the tables are already changed.
    if (!linkConnections(trial.network, error)) return false;
    buildNetworkPlan(trial.network, trial.plan);
    buildCouplingPlan(trial.network, trial.coupling);
  }
  fillPerturbations(trial.perturbations, experiment.changes, k);
  return true;
}

std::vector<double> eventSeconds(const Experiment& experiment) {
  std::vector<int64_t> ticks;
  for (const Change& change : experiment.changes) {
    // A start at 0 and an end at the run's end are not events. Duplicates are removed as whole
    // ticks, before the conversion: 0-300 and 300-1000 in a run of 1000 give one event, at tick
    // 300.
    if (change.window.first > 0) ticks.push_back(change.window.first);
    if (change.window.end < experiment.runTicks) ticks.push_back(change.window.end);
  }
  std::sort(ticks.begin(), ticks.end());
  ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
  std::vector<double> seconds;
  for (int64_t tick : ticks) seconds.push_back(secondsOfTicks(tick));
  return seconds;
}

}  // namespace bug::experiments
