// An experiment on a trial: its start pose, the changes it makes and when,
// and the windows it measures. Run it through the trial's face:
//
//   prepareExperiment(trial, experiment, run);   // after loading, before startTrial
//   startTrial(trial, linkError);
//   for (int64_t k = 0; k < ticks; ++k) {
//     if (!beforeTick(trial, experiment, run, k, linkError)) ...;
//     if (stepTrial(trial) != 0) ...;
//   }
//
// Changes acting from tick 0 on edit the tables before the trial is linked,
// so a run with them is the run of the edited files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulator/core/trial.h"
#include "simulator/experiments/changes.h"

namespace bug::experiments {

struct StartPose {
  float x = 0.0f;        // arena units
  float y = 0.0f;        // arena units
  float heading = 0.0f;  // radians, as the text form stores a heading in degrees
};

struct MeasureWindow {
  std::string name;
  TickWindow window;
};

struct Experiment {
  int64_t runTicks = 0;
  std::optional<StartPose> start;
  std::vector<Change> changes;  // in the order of ChangeKind, each kind in the order given
  TickWindow measured;          // from --metrics-from to the end of the run
  std::vector<MeasureWindow> windows;
};

// "X,Y,HEADING": arena units and degrees, each read as the environment's text
// form reads it. "" or the refusal.
std::string readStartPose(const std::string& where, const std::string& text, StartPose& pose);
// "NAME@T0-T1" (or "NAME@T0", to the end) within the run. "" or the refusal.
std::string readMeasure(const std::string& where, const std::string& text, int64_t runTicks,
                        MeasureWindow& measure);

// At most this many perturbations (pulses, clamps, lesions, lifts) in one
// experiment: the trial's table holds that many.
inline constexpr int kMaxExperimentPerturbations = kMaxPerturbations;

// Adds a change, keeping the order of application; "" or the refusal when
// the experiment holds too many perturbations.
std::string addChange(Experiment& experiment, Change change);

struct ExperimentRun {
  std::unique_ptr<Network> original;  // the tables before any change
  std::vector<int64_t> boundaries;    // tick indices where a change starts or ends, ascending
  size_t next = 0;                    // the first boundary not yet reached
};

// Places the bug and makes the table changes that act from tick 0 on.
void prepareExperiment(Trial& trial, const Experiment& experiment, ExperimentRun& run);
// At tick index k, the next boundary: brings the tables, their links and
// plans, and the trial's perturbations up to date. False, with error, when a
// connection that a cut took out names a neuron that does not exist.
bool reachBoundary(Trial& trial, const Experiment& experiment, ExperimentRun& run, int64_t k,
                   LinkError& error);
// Before tick index k (the ticks run so far) of a started trial: at a window's
// start or end, reachBoundary; otherwise nothing.
inline bool beforeTick(Trial& trial, const Experiment& experiment, ExperimentRun& run, int64_t k,
                       LinkError& error) {
  if (run.next >= run.boundaries.size() || run.boundaries[run.next] != k) return true;
  return reachBoundary(trial, experiment, run, k, error);
}
// The seconds, ascending, at which a change starts or ends within the run
// (the event times the figures mark).
std::vector<double> eventSeconds(const Experiment& experiment);

}  // namespace bug::experiments
