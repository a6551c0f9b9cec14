// One bugrun experiment as it runs: its changes read from the options and
// the protocol, the windows it measures, the trace the figures need, and its
// outputs (metrics, figures) at the end.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "experiment_options.h"
#include "platform/atomic_file.h"
#include "simulator/core/trial.h"
#include "simulator/experiments/experiment.h"
#include "simulator/experiments/metrics.h"
#include "simulator/experiments/run_trace.h"

namespace bugrun {

struct ExperimentSession {
  bug::experiments::Experiment experiment;
  bug::experiments::ExperimentRun run;
  bug::experiments::WindowRecorder measured;
  std::vector<bug::experiments::WindowRecorder> windows;  // as experiment.windows
  std::vector<int16_t> traced;
  std::unique_ptr<bug::experiments::RunTrace> trace;  // with --figures
  std::string metricsPath;
  platform::AtomicFile metricsFile;  // begun before the run, replaced at its end
  std::string figuresPath;
  bool observes = false;  // metrics or figures asked for
};

// Whether the metrics go to standard output.
bool metricsToStandardOutput(const ExperimentOptions& options);
// After the files are loaded, before startTrial: reads the changes (the
// protocol's, then the command line's), the windows and the outputs for a run
// of runTicks ticks (the metrics file is checked and its temporary file made),
// places the bug and makes the changes acting from tick 0. "" or a one-line
// refusal that names the option.
std::string prepareSession(ExperimentSession& session, const ExperimentOptions& options,
                           bug::Trial& trial, int64_t runTicks);
// After startTrial: the run-start state.
void startSession(ExperimentSession& session, const bug::Trial& trial);
// Before tick index k; false with error when a change's link fails.
inline bool sessionBeforeTick(ExperimentSession& session, bug::Trial& trial, int64_t k,
                              bug::LinkError& error) {
  return bug::experiments::beforeTick(trial, session.experiment, session.run, k, error);
}
// The observation of a tick for the metrics and the figures.
void observeSessionTick(ExperimentSession& session, const bug::Trial& trial, int64_t tick,
                        bool died);
// After tick (1, 2, ...); died for the tick in which the bug died.
inline void sessionAfterTick(ExperimentSession& session, const bug::Trial& trial, int64_t tick,
                             bool died) {
  if (session.observes) observeSessionTick(session, trial, tick, died);
}
// Writes the metrics and the figures. "" or a one-line message.
std::string finishSession(ExperimentSession& session, const bug::Trial& trial);

}  // namespace bugrun
