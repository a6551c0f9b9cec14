/*
 * Turns a trial point into a run and its metrics. trialOptions writes the point's values as option
 * texts, which prepareTrial parses into the workspace and bugrunArguments lays out as a command
 * line, so both work from the same texts. runPreparedTrial needs a workspace that prepareTrial has
 * just filled, because stepping changes the trial in it. checkTrials uses the same preparation to
 * refuse a bad value before any trial is run.
 */
#include "sweep_trial.h"

#include "simulator/experiments/option_text.h"
#include "simulator/files/real_text.h"
#include "simulator/network/linking.h"

namespace bugsweep {
namespace {

namespace ex = bug::experiments;

std::string placeOf(const Sweep& sweep, const Axis& axis) {
  return sweep.path + ":" + std::to_string(axis.line) + ": \"" + axis.key + "\"";
}

// A seed is written as an integer, without a decimal part; other values go through decimalText.
std::string valueText(const Axis& axis, double value) {
  return axis.whole() ? std::to_string(int64_t(value)) : decimalText(value);
}

// The constant current "NAME=NA" as bugrun reads it.
std::string readIext(const OptionText& option, std::string& name, float& nA) {
  // Splits at the last equals sign, so a name may hold one itself: "A=B=3" gives the name "A=B"
  // and the current "3".
  const size_t equals = option.text.rfind('=');
  if (std::string error = ex::readIextCurrent(option.where, option.text.substr(equals + 1), nA);
      !error.empty()) {
    return error;
  }
  name = option.text.substr(0, equals);
  return "";
}

std::string addChange(ex::Experiment& experiment, ex::ChangeKind kind, const OptionText& option,
                      const bug::Network& net) {
  ex::Change change;
  if (std::string error =
          ex::readChange(kind, option.where, option.text, net, experiment.runTicks, change);
      !error.empty()) {
    return error;
  }
  return ex::addChange(experiment, std::move(change));
}

// Empties the recorder for a new window, keeping the room of its lists.
void resetRecorder(ex::WindowRecorder& recorder, const ex::TickWindow& window) {
  // Assigning a fresh recorder would drop the lists' memory, so they are moved out, emptied and
  // moved back. A workspace serves many trials, and this spares growing them again each time.
  std::vector<int64_t> kept[bug::kLegCount];
  for (int leg = 0; leg < bug::kLegCount; ++leg) {
    kept[leg] = std::move(recorder.liftOffs[leg]);
    kept[leg].clear();
  }
  recorder = ex::WindowRecorder{};
  recorder.window = window;
  for (int leg = 0; leg < bug::kLegCount; ++leg) recorder.liftOffs[leg] = std::move(kept[leg]);
}

}  // namespace

TrialOptions trialOptions(const Sweep& sweep, const bug::Trial& loaded, const TrialPoint& point) {
  TrialOptions options;
  options.seed = point.seed;
  if (sweep.energy) options.energy = {sweep.path + ": energy", decimalText(*sweep.energy)};
  const bug::BugState& bug = loaded.world.bug;
  // The pose starts from the loaded world's own, so a sweep that varies only x keeps the y and
  // heading of the environment.
  std::string start[3] = {bug::formatReal(bug.x, 0), bug::formatReal(bug.y, 0),
                          bug::formatDegrees(bug.heading)};
  std::string startPlace;
  for (size_t j = 0; j < sweep.axes.size(); ++j) {
    const Axis& axis = sweep.axes[j];
    const OptionText option{placeOf(sweep, axis), valueText(axis, point.values[j])};
    switch (axis.vary.target) {
      case VaryTarget::iext:
        // Assigned, not appended: with two current axes the later one in the file would stand,
        // while sets and weights accumulate.
        options.iext = {option.where, optionText(axis.vary, option.text)};
        break;
      case VaryTarget::set:
        options.sets.push_back({option.where, optionText(axis.vary, option.text)});
        break;
      case VaryTarget::weight:
        options.weights.push_back({option.where, optionText(axis.vary, option.text)});
        break;
      case VaryTarget::startX:
      case VaryTarget::startY:
      case VaryTarget::startHeading:
        // Relies on startX, startY and startHeading being consecutive in VaryTarget, in the order
        // of the array: 0, 1 and 2.
        start[int(axis.vary.target) - int(VaryTarget::startX)] = option.text;
        // Doubles as the sign that some start axis exists. With several, messages name the last
        // one in file order.
        startPlace = option.where;
        break;
      case VaryTarget::energy:
        // Replaces the sweep's fixed energy, set above, when both are given.
        options.energy = option;
        break;
      case VaryTarget::seed:
        // Nothing to add: point.seed already holds the trial's seed.
        break;
    }
  }
  if (!startPlace.empty()) options.start = {startPlace, start[0] + "," + start[1] + "," + start[2]};
  return options;
}

// Options that the sweep leaves out are left out here too. Sets and weights keep their file order,
// each with an option of its own.
std::vector<std::string> bugrunArguments(const Sweep& sweep, const TrialOptions& options) {
  std::vector<std::string> arguments = {sweep.network,      sweep.environment,
                                        sweep.lengthOption, sweep.lengthValue,
                                        "--seed",           std::to_string(options.seed)};
  auto add = [&](const char* option, const std::string& text) {
    arguments.push_back(option);
    arguments.push_back(text);
  };
  if (options.energy) add("--energy", options.energy->text);
  if (sweep.displayInterval) add("--display-interval", std::to_string(*sweep.displayInterval));
  if (sweep.metricsFrom) add("--metrics-from", decimalText(*sweep.metricsFrom));
  if (options.iext) add("--iext", options.iext->text);
  if (options.start) add("--start", options.start->text);
  for (const OptionText& set : options.sets) add("--set", set.text);
  for (const OptionText& weight : options.weights) add("--weight", weight.text);
  return arguments;
}

std::string prepareTrial(const Sweep& sweep, const bug::Trial& loaded, const TrialOptions& options,
                         TrialWorkspace& work) {
  bug::Trial& trial = *work.trial;
  // Overwrites all that the workspace's last trial left, so it must precede the energy, display
  // and random settings below.
  trial = loaded;
  if (options.energy) {
    if (std::string error =
            ex::readStartEnergy(options.energy->where, options.energy->text, trial.world.energy);
        !error.empty()) {
      return error;
    }
  } else {
    trial.world.energy = 999.0f;
  }
  trial.settings.displayInterval = int16_t(sweep.displayInterval.value_or(2));
  bug::seedRandom(trial.random, options.seed);

  ex::Experiment& experiment = work.experiment;
  experiment = ex::Experiment{};
  // Set before the changes are read, since addChange hands runTicks to readChange.
  experiment.runTicks = sweep.ticks;
  experiment.measured = {sweep.measuredFrom, sweep.ticks};
  if (options.start) {
    ex::StartPose pose;
    if (std::string error = ex::readStartPose(options.start->where, options.start->text, pose);
        !error.empty()) {
      return error;
    }
    experiment.start = pose;
  }
  for (const OptionText& set : options.sets) {
    if (std::string error = addChange(experiment, ex::ChangeKind::set, set, trial.network);
        !error.empty()) {
      return error;
    }
  }
  for (const OptionText& weight : options.weights) {
    if (std::string error = addChange(experiment, ex::ChangeKind::weight, weight, trial.network);
        !error.empty()) {
      return error;
    }
  }
  // An empty name means no current for runPreparedTrial; without this, a name from the workspace's
  // earlier trial would carry over.
  work.iextName.clear();
  if (options.iext) {
    if (std::string error = readIext(*options.iext, work.iextName, work.iext); !error.empty()) {
      return error;
    }
    // Refused here, so that the lookup in runPreparedTrial does not store a negative index.
    if (bug::findNeuron(trial.network, work.iextName) < 0) {
      return options.iext->where + ": no neuron named \"" + work.iextName + "\"";
    }
  }
  // Comes last, when the start pose and all changes are in the experiment.
  ex::prepareExperiment(trial, experiment, work.run);
  return "";
}

std::string runPreparedTrial(const Sweep& sweep, TrialWorkspace& work, ex::Metrics& metrics) {
  bug::Trial& trial = *work.trial;
  bug::LinkError error;
  if (!bug::startTrial(trial, error)) return error.message;
  if (!work.iextName.empty()) {
    trial.settings.iextNeuron = bug::findNeuron(trial.network, work.iextName);
    trial.settings.Iext = work.iext;
  }
  resetRecorder(work.recorder, work.experiment.measured);
  // Tick 0 is the state before any step, and step k is recorded as tick k + 1. A run of 4000 ticks
  // that nobody dies in thus records ticks 0 to 4000.
  ex::recordTick(work.recorder, 0, ex::observe(trial), false);
  for (int64_t k = 0; k < sweep.ticks; ++k) {
    if (!ex::beforeTick(trial, work.experiment, work.run, k, error)) return error.message;
    const bool died = bug::stepTrial(trial) != 0;
    ex::recordTick(work.recorder, k + 1, ex::observe(trial), died);
    // Leaves after the fatal tick is recorded, so the metrics include the death and cover a
    // shorter run.
    if (died) break;
  }
  metrics = ex::windowMetrics(work.recorder);
  return "";
}

std::string runTrialAt(const Sweep& sweep, const bug::Trial& loaded, const TrialPoint& point,
                       TrialWorkspace& work, ex::Metrics& metrics) {
  if (std::string error = prepareTrial(sweep, loaded, trialOptions(sweep, loaded, point), work);
      !error.empty()) {
    return error;
  }
  return runPreparedTrial(sweep, work, metrics);
}

// Tries the axes one at a time against trial 0 instead of every combination: lists of 3 and 5
// values take 8 preparations, not 15. Faults that show only when two values meet are left for the
// run itself to report.
std::string checkTrials(const Sweep& sweep, const bug::Trial& loaded) {
  TrialWorkspace work;
  const TrialPoint first = trialPoint(sweep, 0);
  if (std::string error = prepareTrial(sweep, loaded, trialOptions(sweep, loaded, first), work);
      !error.empty()) {
    return error;
  }
  // Linking is tried once, with trial 0's values; the loop below only prepares its trials and does
  // not start them.
  if (bug::LinkError link; !bug::startTrial(*work.trial, link)) return link.message;
  for (size_t j = 0; j < sweep.axes.size(); ++j) {
    const Axis& axis = sweep.axes[j];
    std::vector<double> values = axis.values;
    // A range is checked at its two ends, while list and grid axes have every point checked.
    if (axis.kind == AxisKind::uniform) values = {axis.low, axis.high};
    for (double value : values) {
      TrialPoint point = first;
      point.values[j] = value;
      if (std::string error = prepareTrial(sweep, loaded, trialOptions(sweep, loaded, point), work);
          !error.empty()) {
        return error;
      }
    }
  }
  return "";
}

}  // namespace bugsweep
