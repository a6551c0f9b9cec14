// Helpers of the experiment tests: an experiment read from change texts, and
// a trial run through it on the core's face.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "simulator/core/trial.h"
#include "simulator/experiments/experiment.h"
#include "simulator/experiments/metrics.h"

namespace bug::test {

using experiments::ChangeKind;

struct ChangeGiven {
  ChangeKind kind;
  std::string text;
};

// The experiment of the changes for a run of runTicks, measured from
// measureFrom; fails the test on a refusal.
inline experiments::Experiment experimentOf(const Trial& trial, int64_t runTicks,
                                            const std::vector<ChangeGiven>& changes,
                                            int64_t measureFrom = 0) {
  experiments::Experiment experiment;
  experiment.runTicks = runTicks;
  experiment.measured = {measureFrom, runTicks};
  for (const ChangeGiven& given : changes) {
    experiments::Change change;
    const std::string error = experiments::readChange(given.kind, experiments::optionOf(given.kind),
                                                      given.text, trial.network, runTicks, change);
    EXPECT_EQ(error, "") << given.text;
    EXPECT_EQ(experiments::addChange(experiment, change), "");
  }
  return experiment;
}

// Prepares, starts and runs the trial for the experiment's ticks; calls
// afterStart once it has started and afterTick(tick) after each tick.
// Returns the metrics of the measured window.
inline experiments::Metrics runExperiment(
    Trial& trial, const experiments::Experiment& experiment,
    const std::function<void(int64_t)>& afterTick = [](int64_t) {},
    const std::function<void()>& afterStart = [] {}) {
  experiments::ExperimentRun run;
  experiments::prepareExperiment(trial, experiment, run);
  LinkError error;
  EXPECT_TRUE(startTrial(trial, error)) << error.message;
  afterStart();
  experiments::WindowRecorder recorder;
  recorder.window = experiment.measured;
  experiments::recordTick(recorder, 0, experiments::observe(trial), false);
  for (int64_t k = 0; k < experiment.runTicks; ++k) {
    EXPECT_TRUE(experiments::beforeTick(trial, experiment, run, k, error)) << error.message;
    const bool died = stepTrial(trial) != 0;
    experiments::recordTick(recorder, k + 1, experiments::observe(trial), died);
    afterTick(k + 1);
    if (died) break;
  }
  return experiments::windowMetrics(recorder);
}

}  // namespace bug::test
