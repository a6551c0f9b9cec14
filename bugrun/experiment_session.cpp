/*
 * Turns the typed experiment options into the changes, measuring windows and outputs of one run,
 * then follows the run and writes its metrics and figures. prepareSession checks the options and
 * sets up the trial, startSession takes the state at tick 0, observeSessionTick adds each later
 * tick, and finishSession writes the results. The session carries everything between these calls,
 * which must come in that order. Failures come back as text, with an empty string for success.
 */
#include "experiment_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>

#include "platform/atomic_file.h"
#include "platform/standard_streams.h"
#include "simulator/experiments/metrics_json.h"
#include "simulator/figures/figures.h"
#include "simulator/network/linking.h"

namespace bugrun {
namespace {

namespace ex = bug::experiments;

// Reads each change against the network and the run length, then hands it to addChange, which may
// refuse it too. The protocol's changes go in before those of the command line. The first refusal
// ends the reading and leaves the earlier changes in the session.
std::string readChanges(ExperimentSession& session, const ExperimentOptions& options,
                        const bug::Network& net, int64_t runTicks) {
  ex::Experiment& experiment = session.experiment;
  auto add = [&](ex::ChangeKind kind, const std::string& where, const std::string& text) {
    ex::Change change;
    if (std::string error = ex::readChange(kind, where, text, net, runTicks, change);
        !error.empty()) {
      return error;
    }
    return ex::addChange(experiment, std::move(change));
  };
  if (options.protocol) {
    for (const ex::ChangeText& change : options.protocol->changes) {
      if (std::string error = add(change.kind, "--protocol: " + change.where, change.text);
          !error.empty()) {
        return error;
      }
    }
  }
  // Command line changes are added by kind in this order, not in the order typed: a --set goes in
  // before a --lesion typed ahead of it.
  const std::pair<ex::ChangeKind, const std::vector<std::string>*> given[] = {
      {ex::ChangeKind::set, &options.sets},     {ex::ChangeKind::weight, &options.weights},
      {ex::ChangeKind::cut, &options.cuts},     {ex::ChangeKind::pulse, &options.iext},
      {ex::ChangeKind::clamp, &options.clamps}, {ex::ChangeKind::lesion, &options.lesions},
      {ex::ChangeKind::lift, &options.lifts}};
  for (const auto& [kind, texts] : given) {
    for (const std::string& text : *texts) {
      // A constant current is no change: constantIext has already put it into the command line's
      // iext. Only pulses, which contain an @, go on from here.
      if (kind == ex::ChangeKind::pulse && isConstantIext(text)) continue;
      if (std::string error = add(kind, ex::optionOf(kind), text); !error.empty()) return error;
    }
  }
  return "";
}

std::string readWindows(ExperimentSession& session, const ExperimentOptions& options,
                        int64_t runTicks) {
  ex::Experiment& experiment = session.experiment;
  // The whole run is measured unless a start is given. The command line's start wins over the
  // protocol's, and a start equal to the run's last tick is still accepted.
  experiment.measured = {0, runTicks};
  if (!options.metricsFrom.empty()) {
    int64_t from = 0;
    if (std::string error = ex::readTime("--metrics-from", options.metricsFrom, from);
        !error.empty()) {
      return error;
    }
    if (from > runTicks) {
      return "--metrics-from: " + options.metricsFrom + " s lies after the end of the run, " +
             ex::secondsText(runTicks) + " s";
    }
    experiment.measured.first = from;
  } else if (options.protocol && options.protocol->metricsFrom) {
    const int64_t from = ex::ticksOfSeconds(*options.protocol->metricsFrom);
    if (from > runTicks) {
      return "--protocol: metrics_from lies after the end of the run, " +
             ex::secondsText(runTicks) + " s";
    }
    experiment.measured.first = from;
  }
  std::vector<std::pair<std::string, std::string>> measures;
  if (options.protocol) {
    for (const ex::MeasureText& m : options.protocol->measures) {
      measures.emplace_back("--protocol: " + m.where, m.text);
    }
  }
  for (const std::string& text : options.measures) measures.emplace_back("--measure", text);
  for (const auto& [where, text] : measures) {
    ex::MeasureWindow window;
    if (std::string error = ex::readMeasure(where, text, runTicks, window); !error.empty()) {
      return error;
    }
    // Names must be unique across the protocol and the command line together, because the metrics
    // are reported under them.
    for (const ex::MeasureWindow& other : experiment.windows) {
      if (other.name == window.name)
        return where + ": the window \"" + window.name + "\" is named twice";
    }
    experiment.windows.push_back(window);
  }
  return "";
}

std::string readOutputs(ExperimentSession& session, const ExperimentOptions& options,
                        const bug::Network& net) {
  session.metricsPath = options.metricsPath;
  session.figuresPath = options.figuresPath;
  session.observes = !session.metricsPath.empty() || !session.figuresPath.empty();
  if (!options.traces.empty() && options.figuresPath.empty()) {
    return "--trace: the traces are a figure; give --figures DIR as well";
  }
  for (const std::string& name : options.traces) {
    // Names are resolved to slots once, before the run, so an unknown one is refused here and
    // tracing works with indices.
    const int16_t slot = bug::findNeuron(net, name);
    if (slot < 0) return "--trace: no neuron named \"" + name + "\"";
    session.traced.push_back(slot);
  }
  if (!options.figuresPath.empty()) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path folder(options.figuresPath);
    // An existing path must be a folder. Otherwise its parent must exist, since finishSession
    // creates one level only: "a/b" is refused when "a" is missing. A bare name such as "out" has
    // an empty parent path, which stands for the current folder.
    if (fs::exists(folder, code)
            ? !fs::is_directory(folder, code)
            : !fs::is_directory(folder.parent_path().empty() ? fs::path(".") : folder.parent_path(),
                                code)) {
      return "--figures: " + options.figuresPath + " is no folder and cannot be made one";
    }
  }
  return "";
}

// One observation feeds the main window and all named ones, so they see the same state at each
// tick.
void recordAll(ExperimentSession& session, int64_t tick, const ex::Observation& seen, bool died) {
  ex::recordTick(session.measured, tick, seen, died);
  for (ex::WindowRecorder& window : session.windows) ex::recordTick(window, tick, seen, died);
}

}  // namespace

bool metricsToStandardOutput(const ExperimentOptions& options) {
  return options.metricsPath == "-";
}

// Nothing here alters the trial before the closing prepareExperiment call, so a refused option
// leaves it as it was. The metrics file is begun only after the options have passed, and a path
// that fails is reported before the run.
std::string prepareSession(ExperimentSession& session, const ExperimentOptions& options,
                           bug::Trial& trial, int64_t runTicks) {
  ex::Experiment& experiment = session.experiment;
  experiment.runTicks = runTicks;
  const bug::Network& net = trial.network;
  // The protocol's constant current matters only when the command line gives none, so its neuron
  // is looked up only then. From "A=5" the name is "A".
  const bool constantGiven = std::any_of(options.iext.begin(), options.iext.end(), isConstantIext);
  if (!constantGiven && options.protocol && options.protocol->iext) {
    const ex::ChangeText& iext = *options.protocol->iext;
    const std::string name = iext.text.substr(0, iext.text.find('='));
    if (bug::findNeuron(net, name) < 0) {
      return "--protocol: " + iext.where + ": no neuron named \"" + name + "\"";
    }
  }
  if (!options.start.empty() || (options.protocol && options.protocol->start)) {
    const bool given = !options.start.empty();
    // A start pose on the command line replaces the protocol's, and the label makes an error name
    // the source actually used.
    const std::string where = given ? "--start" : "--protocol: " + options.protocol->start->where;
    ex::StartPose pose;
    if (std::string error =
            ex::readStartPose(where, given ? options.start : options.protocol->start->text, pose);
        !error.empty()) {
      return error;
    }
    experiment.start = pose;
  }
  if (std::string error = readChanges(session, options, net, runTicks); !error.empty()) {
    return error;
  }
  if (std::string error = readWindows(session, options, runTicks); !error.empty()) return error;
  if (std::string error = readOutputs(session, options, net); !error.empty()) return error;
  if (!session.metricsPath.empty() && session.metricsPath != "-") {
    if (std::string error = platform::beginAtomicFile(session.metricsFile, session.metricsPath);
        !error.empty()) {
      return error;
    }
  }
  ex::prepareExperiment(trial, experiment, session.run);
  return "";
}

void startSession(ExperimentSession& session, const bug::Trial& trial) {
  // Fresh recorders drop whatever an earlier start left behind.
  session.measured = ex::WindowRecorder{};
  session.measured.window = session.experiment.measured;
  session.windows.clear();
  for (const ex::MeasureWindow& window : session.experiment.windows) {
    // Recorders are added in the order of the experiment's windows; finishSession pairs the two
    // lists by index to find each name.
    session.windows.emplace_back().window = window.window;
  }
  // Tick 0 is the state before the first step, so call this before the trial is advanced.
  if (!session.metricsPath.empty()) recordAll(session, 0, ex::observe(trial), false);
  if (!session.figuresPath.empty()) {
    session.trace = std::make_unique<ex::RunTrace>();
    ex::startRunTrace(*session.trace, trial, session.experiment.measured, session.traced);
    session.trace->events = ex::eventSeconds(session.experiment);
  }
}

void observeSessionTick(ExperimentSession& session, const bug::Trial& trial, int64_t tick,
                        bool died) {
  if (!session.metricsPath.empty()) recordAll(session, tick, ex::observe(trial), died);
  // The trace exists only when figures were asked for, so the pointer itself serves as the test.
  if (session.trace) ex::traceTick(*session.trace, trial, tick);
}

// Writes the metrics first and the figures second. A metrics error returns before any figure is
// written, while a figures error leaves metrics that are already out.
std::string finishSession(ExperimentSession& session, const bug::Trial& trial) {
  if (!session.metricsPath.empty()) {
    std::vector<std::pair<std::string, ex::Metrics>> windows;
    for (size_t w = 0; w < session.windows.size(); ++w) {
      windows.emplace_back(session.experiment.windows[w].name,
                           ex::windowMetrics(session.windows[w]));
    }
    const std::string json = ex::metricsJson(ex::windowMetrics(session.measured), windows);
    if (session.metricsPath == "-") {
      if (std::string error; !platform::writeStandardOutput(json, error)) return error;
    } else {
      // The span only views the text, so json has to live until the append is done.
      const std::span bytes(reinterpret_cast<const uint8_t*>(json.data()), json.size());
      if (std::string error = platform::appendAtomicFile(session.metricsFile, bytes);
          !error.empty()) {
        return error;
      }
      if (std::string error = platform::commitAtomicFile(session.metricsFile); !error.empty()) {
        return error;
      }
    }
  }
  if (session.trace) {
    ex::finishRunTrace(*session.trace, trial);
    std::error_code code;
    // A folder that already exists is no error here and sets no code, so running again into the
    // same folder works.
    std::filesystem::create_directory(session.figuresPath, code);
    if (code) return session.figuresPath + ": " + code.message();
    return bug::figures::writeFigures(session.figuresPath, *session.trace);
  }
  return "";
}

}  // namespace bugrun
