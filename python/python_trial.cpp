/*
 * Builds a trial from networks, environments and option texts, and keeps its schedule of changes
 * while it runs. makeTrial fills t.made, the state before any start; ensureStarted copies it to
 * t.trial, links it and brings it to tick 0. An edit that must act before the linking only clears
 * started, and the next ensureStarted begins again from t.made. The changes stand with their ids
 * in t.given, are copied to the experiment, and have their start and end ticks in t.boundaries,
 * where reachTick applies and undoes them. Refused input leaves as an exception.
 */
#include "python_trial.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "platform/number_option.h"
#include "simulator/experiments/metrics.h"
#include "simulator/experiments/metrics_json.h"
#include "simulator/experiments/option_text.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/network_text.h"
#include "simulator/files/neuron_file.h"
#include "simulator/files/source_lines.h"

namespace bugsim {
namespace {

// The option readers return an empty text for success, so each call can be wrapped in this one;
// the exception reaches Python as a ValueError.
void refuse(const std::string& error) {
  if (!error.empty()) throw std::invalid_argument(error);
}

// The reader's message names the file when it does not open; a damaged
// file's message is given its name, as loadTrial does.
void refuseFile(const std::string& path, const bug::ReadResult& result) {
  if (result.status == bug::ReadStatus::ok) return;
  if (result.status == bug::ReadStatus::invalid) {
    throw FileRefusal(FileRefusal::Kind::damaged, path + ": " + result.message);
  }
  std::error_code code;
  // The form with an error code does not throw, so a failing status query cannot replace the
  // reader's own message.
  const std::filesystem::file_status status = std::filesystem::status(path, code);
  const FileRefusal::Kind kind = !std::filesystem::exists(status) ? FileRefusal::Kind::missing
                                 : std::filesystem::is_directory(status)
                                     ? FileRefusal::Kind::folder
                                     : FileRefusal::Kind::unreadable;
  throw FileRefusal(kind, result.message);
}

std::string lineError(const bug::SourceError& e) {
  return "line " + std::to_string(e.line) + ": " + e.what();
}

// Keeps the list sorted and free of duplicates: adding 200 to {100, 300} gives {100, 200, 300},
// and adding 300 again changes nothing. An open end is no tick to stop at and is not stored.
void addBoundary(PythonTrial& t, int64_t tick) {
  if (tick >= kOpenEnded) return;
  const auto at = std::lower_bound(t.boundaries.begin(), t.boundaries.end(), tick);
  if (at == t.boundaries.end() || *at != tick) t.boundaries.insert(at, tick);
}

// The experiment's changes again from those given, in the order of
// application.
void rebuildChanges(PythonTrial& t) {
  // t.given is the list that is edited; the experiment's list is derived from it and must be
  // rebuilt after an entry is removed or altered.
  t.experiment.changes.clear();
  for (const Scheduled& s : t.given) ex::addChange(t.experiment, s.change);
}

// A change at tick 0 acts from the start, before the linking, as bugrun
// makes it: the trial starts again. Later ones act from the next tick.
void changedAt(PythonTrial& t, int64_t tick) {
  // Tick 0 needs a new start because ensureStarted has already passed that boundary.
  if (t.ticks == 0 && tick == 0) {
    t.started = false;
  } else {
    addBoundary(t, tick);
  }
}

ex::Observation observationOf(const Seen& seen) {
  ex::Observation o;
  o.x = seen.x;
  o.y = seen.y;
  o.energy = seen.energy;
  // Unpacks the bits that seenOf packs: a feetDown of 5 means that feet 0 and 2 are down.
  for (int i = 0; i < bug::kLegCount; ++i) o.footDown[i] = (seen.feetDown >> i) & 1;
  o.touched = seen.touched;
  return o;
}

}  // namespace

bug::Network readNetwork(const std::string& path) {
  bug::Network network;
  // Throws on any failure, so a partly read network is never returned.
  refuseFile(path, bug::readNeuronFile(path, network));
  return network;
}

bug::Network networkOfText(const std::string& text) {
  try {
    return bug::networkFromText(text);
  } catch (const bug::SourceError& e) {
    throw std::invalid_argument(lineError(e));
  }
}

bug::Environment readEnvironment(const std::string& path) {
  bug::Environment environment;
  refuseFile(path, bug::readEnvironmentFile(path, environment.world, environment.graphSpecs));
  return environment;
}

bug::Environment environmentOfText(const std::string& text) {
  try {
    return bug::environmentFromText(text);
  } catch (const bug::SourceError& e) {
    throw std::invalid_argument(lineError(e));
  }
}

// Fills t.made from the arguments and then starts the trial. An argument that is refused throws at
// once, before the start.
void makeTrial(PythonTrial& t, const bug::Network& network, const bug::Environment& environment,
               const TrialArguments& arguments) {
  t.made = std::make_unique<bug::Trial>();
  bug::Trial& made = *t.made;
  made.network = network;
  made.world = environment.world;
  std::copy(std::begin(environment.graphSpecs), std::end(environment.graphSpecs),
            std::begin(made.settings.graphSpecs));

  refuse(ex::readDisplayInterval("--display-interval", arguments.displayInterval,
                                 made.settings.displayInterval));

  refuse(ex::readStartEnergy("--energy", arguments.energy, made.world.energy));

  // Without a seed argument the clock supplies one, cut to the same 32 bits that the option
  // allows.
  int64_t seed = static_cast<uint32_t>(std::time(nullptr));
  if (!arguments.seed.empty()) {
    refuse(platform::parseIntegerOption("--seed", arguments.seed, 0, UINT32_MAX, seed));
  }
  // The seed goes into t.made, so each new start repeats the same random sequence.
  bug::seedRandom(made.random, static_cast<uint32_t>(seed));

  // The run has no planned length here, so neither the run nor the measured window gets an end
  // tick.
  t.experiment.runTicks = kOpenEnded;
  t.experiment.measured = {0, kOpenEnded};
  if (!arguments.start.empty()) {
    ex::StartPose pose;
    refuse(ex::readStartPose("--start", arguments.start, pose));
    t.experiment.start = pose;
  }
  // Starting now makes a linking error appear when the trial is made, not at its first tick.
  ensureStarted(t);
}

// Does nothing for a started trial. Otherwise it throws away the running state and builds it
// again, in this order: copy, preparation by the experiment, linking, injected current, records,
// boundary 0.
void ensureStarted(PythonTrial& t) {
  if (t.started) return;
  *t.trial = *t.made;
  t.run = ex::ExperimentRun{};
  ex::prepareExperiment(*t.trial, t.experiment, t.run);
  bug::LinkError error;
  if (!bug::startTrial(*t.trial, error)) throw LinkFailure(error.message);
  if (!t.iextName.empty()) {
    // The copy from t.made has reset the settings, so the current is set again from the remembered
    // name and value.
    t.trial->settings.iextNeuron = bug::findNeuron(t.trial->network, t.iextName);
    t.trial->settings.Iext = t.iext;
  }
  t.ticks = 0;
  t.died.reset();
  // Entry 0 is the state before the first tick, so seen[k] belongs to the state after k ticks.
  t.seen.assign(1, seenOf(*t.trial));
  t.boundaries.clear();
  for (const ex::Change& change : t.experiment.changes) {
    // Starts at tick 0 are left out because boundary 0 is handled directly below.
    if (change.window.first > 0) addBoundary(t, change.window.first);
    addBoundary(t, change.window.end);
  }
  if (!ex::reachBoundary(*t.trial, t.experiment, t.run, 0, error)) {
    throw LinkFailure(error.message);
  }
  // Set last, so that a start which throws is tried again by the next call.
  t.started = true;
}

// Checks both value and name before storing either, so a refused call leaves the earlier current
// in force. A running trial takes the new current at once; otherwise ensureStarted sets it.
void setIext(PythonTrial& t, const std::string& name, const std::string& nanoamperes) {
  float value = 0.0f;
  refuse(ex::readIextCurrent("--iext", nanoamperes, value));
  const int16_t slot = bug::findNeuron(t.made->network, name);
  if (slot < 0) refuse("--iext: no neuron named \"" + name + "\"");
  t.iextName = name;
  t.iext = value;
  if (t.started) {
    t.trial->settings.iextNeuron = slot;
    t.trial->settings.Iext = t.iext;
  }
}

void setStart(PythonTrial& t, const std::string& pose) {
  if (t.ticks > 0) {
    refuse("--start: the start pose is set before the first tick; the trial has run " +
           std::to_string(t.ticks) + " ticks");
  }
  // Read into a local first, so a bad text does not disturb the pose in use.
  ex::StartPose read;
  refuse(ex::readStartPose("--start", pose, read));
  t.experiment.start = read;
  // The pose is used while the experiment is prepared, so it takes effect only through a new
  // start.
  t.started = false;
}

// Adds a change that acts from at to until, or from now and without end when these are empty. With
// 5 ms ticks, a call at tick 400 with until "3" gives the window 400 to 600 and a boundary at each
// of the two. The returned id is what endChange and changeOf take.
int64_t addChange(PythonTrial& t, ex::ChangeKind kind, const std::string& text,
                  const std::string& at, const std::string& until) {
  const std::string option = ex::optionOf(kind);
  ex::Change change;
  // The window is given apart; "@0" keeps an '@' in a name from reading as one.
  refuse(ex::readChange(kind, option, text + "@0", t.made->network, kOpenEnded, change));
  ex::TickWindow window{t.ticks, kOpenEnded};
  if (!at.empty()) refuse(ex::readTime(option, at, window.first));
  if (!until.empty()) refuse(ex::readTime(option, until, window.end));
  // The window as the user would write it, for the two messages below.
  const std::string shown =
      "@" + (at.empty() ? ex::secondsText(t.ticks) : at) + (until.empty() ? "" : "-" + until);
  if (window.first < t.ticks) {
    refuse(option + ": the window " + shown + " starts before the trial's time, " +
           ex::secondsText(t.ticks) + " s");
  }
  // The end tick is not part of the window, so equal ticks would leave nothing to act on.
  if (window.first >= window.end) {
    refuse(option + ": the window " + shown + " is empty: T0 must come before T1 within the run");
  }
  change.window = window;
  // The experiment may still refuse the change; ids, t.given and the boundaries are untouched
  // until it has accepted.
  refuse(ex::addChange(t.experiment, change));
  const int64_t id = t.nextId++;
  t.given.push_back({id, std::move(change)});
  changedAt(t, window.first);
  addBoundary(t, window.end);
  return id;
}

// Ends a change now; false means that the id is unknown or its change is already gone.
bool endChange(PythonTrial& t, int64_t id) {
  const auto found =
      std::find_if(t.given.begin(), t.given.end(), [id](const Scheduled& s) { return s.id == id; });
  if (found == t.given.end()) return false;
  // A window starting at this tick or later has not acted on any tick, so the change is removed
  // entirely. At tick 0, where the start may have applied it, changedAt makes the trial start
  // again.
  if (found->change.window.first >= t.ticks) {
    t.given.erase(found);
  } else {
    // The change has acted and must be undone, so it stays in the list with its end moved to now,
    // and the boundary added below undoes it.
    found->change.window.end = t.ticks;
  }
  rebuildChanges(t);
  changedAt(t, t.ticks);
  return true;
}

// The pointer leads into t.given and is valid only until that list next changes, which addChange,
// endChange and reachTick can all do.
const ex::Change* changeOf(const PythonTrial& t, int64_t id) {
  for (const Scheduled& s : t.given) {
    if (s.id == id) return &s.change;
  }
  return nullptr;
}

// Call it only when the first boundary is the current tick, since that entry is erased without a
// check. False means that linking failed, with the reason in error.
bool reachTick(PythonTrial& t, bug::LinkError& error) {
  const int64_t k = t.ticks;
  t.boundaries.erase(t.boundaries.begin());
  if (!ex::reachBoundary(*t.trial, t.experiment, t.run, k, error)) return false;
  // A change that has ended has been undone; it acts no more.
  const auto ended = std::remove_if(t.given.begin(), t.given.end(),
                                    [k](const Scheduled& s) { return s.change.window.end <= k; });
  if (ended != t.given.end()) {
    // Done only after reachBoundary, which needs the ended change still in the experiment's list
    // to undo it. remove_if keeps the others in their order of application.
    t.given.erase(ended, t.given.end());
    rebuildChanges(t);
  }
  return true;
}

Seen seenOf(const bug::Trial& trial) {
  const ex::Observation o = ex::observe(trial);
  Seen seen;
  seen.x = o.x;
  seen.y = o.y;
  seen.energy = o.energy;
  for (int i = 0; i < bug::kLegCount; ++i) {
    // One bit for each leg, bit i for leg i, keeps the record of a tick small.
    if (o.footDown[i] != 0) seen.feetDown |= uint8_t(1u << i);
  }
  seen.touched = o.touched;
  return seen;
}

// Measures after the fact by playing the stored observations through recorders, so windows can be
// chosen freely once the trial has run, without simulating again.
std::string metricsText(PythonTrial& t, const std::string& from,
                        const std::vector<std::string>& windows) {
  // After an edit at tick 0 the stored observations belong to the old start, so they are renewed
  // first.
  ensureStarted(t);
  ex::WindowRecorder measured;
  measured.window = {0, t.ticks};
  if (!from.empty()) {
    refuse(ex::readTime("--metrics-from", from, measured.window.first));
    if (measured.window.first > t.ticks) {
      refuse("--metrics-from: " + from + " s lies after the end of the run, " +
             ex::secondsText(t.ticks) + " s");
    }
  }
  std::vector<ex::MeasureWindow> named;
  for (const std::string& text : windows) {
    ex::MeasureWindow window;
    refuse(ex::readMeasure("--measure", text, t.ticks, window));
    for (const ex::MeasureWindow& other : named) {
      // The names label the results in the JSON text, so each may occur only once.
      if (other.name == window.name) {
        refuse("--measure: the window \"" + window.name + "\" is named twice");
      }
    }
    named.push_back(window);
  }
  std::vector<ex::WindowRecorder> recorders(named.size());
  for (size_t w = 0; w < named.size(); ++w) recorders[w].window = named[w].window;
  // Runs up to and including t.ticks: after 400 ticks there are 401 observations, counting the one
  // before the first tick.
  for (int64_t k = 0; k <= t.ticks; ++k) {
    const ex::Observation seen = observationOf(t.seen[size_t(k)]);
    // Death is reported at the one tick where it happened, not at those after it.
    const bool died = t.died && *t.died == k;
    ex::recordTick(measured, k, seen, died);
    for (ex::WindowRecorder& recorder : recorders) ex::recordTick(recorder, k, seen, died);
  }
  std::vector<std::pair<std::string, ex::Metrics>> results;
  for (size_t w = 0; w < named.size(); ++w) {
    results.emplace_back(named[w].name, ex::windowMetrics(recorders[w]));
  }
  return ex::metricsJson(ex::windowMetrics(measured), results);
}

int64_t runLength(const std::string& ticks, const std::string& seconds) {
  // Equal means that both are missing or both are given; exactly one is wanted.
  if (ticks.empty() == seconds.empty()) {
    refuse(ticks.empty() ? "give the length of the run with ticks=N or seconds=S"
                         : "give the length of the run with ticks=N or seconds=S, not both");
  }
  int64_t length = 0;
  if (!ticks.empty()) {
    refuse(platform::parseIntegerOption("--ticks", ticks, 0, INT64_MAX, length));
    return length;
  }
  refuse(ex::readRunSeconds("--seconds", seconds, length));
  return length;
}

int64_t rowInterval(const std::string& every) {
  int64_t interval = 1;
  // The smallest interval is 1, which takes every tick; 0 is refused.
  refuse(platform::parseIntegerOption("--every", every, 1, INT64_MAX, interval));
  return interval;
}

}  // namespace bugsim
