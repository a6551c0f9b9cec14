// One trial of a sweep, run exactly as bugrun runs it with the same options:
// the trial's numbers become the texts of bugrun's options (--iext, --set,
// --weight, --start, --energy, --seed), read by the experiment code that
// bugrun reads them with, and the trial is stepped as bugrun steps it with
// --metrics. The files are loaded once; each trial starts from a copy.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulator/core/trial.h"
#include "simulator/experiments/experiment.h"
#include "simulator/experiments/metrics.h"
#include "sweep_file.h"
#include "trial_plan.h"

namespace bugsweep {

// The text of one option, and where it comes from for messages
// ("sweep.toml:12: \"PL1.Gmem\"").
struct OptionText {
  std::string where;
  std::string text;
};

// A trial's options as bugrun takes them.
struct TrialOptions {
  uint32_t seed = 0;
  std::optional<OptionText> energy;  // --energy
  std::optional<OptionText> iext;    // --iext NAME=NA, the constant current
  std::optional<OptionText> start;   // --start X,Y,HEADING
  std::vector<OptionText> sets;      // --set NEURON.FIELD=VALUE, in file order
  std::vector<OptionText> weights;   // --weight FROM>TO=NA, in file order
};

// The options of a trial; loaded gives the start pose where only part of it
// is varied.
TrialOptions trialOptions(const Sweep& sweep, const bug::Trial& loaded, const TrialPoint& point);
// bugrun's arguments for the trial (without the program's name and
// --metrics): the files, the length, the seed, the measured window and the
// options.
std::vector<std::string> bugrunArguments(const Sweep& sweep, const TrialOptions& options);

// What one thread keeps from trial to trial.
struct TrialWorkspace {
  std::unique_ptr<bug::Trial> trial = std::make_unique<bug::Trial>();
  bug::experiments::Experiment experiment;
  bug::experiments::ExperimentRun run;
  bug::experiments::WindowRecorder recorder;
  std::string iextName;
  float iext = 0.0f;
};

// Copies the loaded trial and gives it the options: energy, seed, start pose
// and the changes that act from the start, which edit the network's tables.
// "" or the refusal, which names the option's place in the sweep file.
std::string prepareTrial(const Sweep& sweep, const bug::Trial& loaded, const TrialOptions& options,
                         TrialWorkspace& work);
// Starts and runs the prepared trial to its end or the bug's death and
// measures it. "" or the refusal (a name that does not link).
std::string runPreparedTrial(const Sweep& sweep, TrialWorkspace& work,
                             bug::experiments::Metrics& metrics);
// The trial at the point from the loaded files, prepared, run and measured:
// what a sweep and an evolution do with each of their points.
std::string runTrialAt(const Sweep& sweep, const bug::Trial& loaded, const TrialPoint& point,
                       TrialWorkspace& work, bug::experiments::Metrics& metrics);

// Checks the trials against the loaded files before a run: the first trial
// starts (its names link), and every value of a list or grid and both ends
// of each range make the first trial's options. "" or the refusal.
std::string checkTrials(const Sweep& sweep, const bug::Trial& loaded);

}  // namespace bugsweep
