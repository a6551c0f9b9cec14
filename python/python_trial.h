// A trial as the Python module runs it: the core's Trial, the changes made to
// it through the experiment library (so that each acts exactly as the bugrun
// option of the same text), and what the metrics need of every tick so far.
// Nothing here knows of Python; refusals are thrown as std::invalid_argument
// (a value or a name), FileRefusal and LinkFailure, each with the one-line
// message the programs give.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulator/core/trial.h"
#include "simulator/experiments/experiment.h"
#include "simulator/files/environment_text.h"

namespace bugsim {

namespace ex = bug::experiments;

// A name that does not link (bugrun ends with status 2 on it).
struct LinkFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file that does not open (missing, a folder, unreadable) or is refused.
struct FileRefusal : std::runtime_error {
  enum class Kind { missing, folder, unreadable, damaged };
  FileRefusal(Kind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
  Kind kind;
};

bug::Network readNetwork(const std::string& path);
bug::Network networkOfText(const std::string& text);
bug::Environment readEnvironment(const std::string& path);
bug::Environment environmentOfText(const std::string& text);

// The arguments of a new trial as bugrun's options would give them: each is
// the text of the option's value; seed empty for the clock.
struct TrialArguments {
  std::string seed;
  std::string energy = "999";
  std::string displayInterval = "2";
  std::string start;  // "X,Y,HEADING", empty for the environment's pose
};

// What the metrics take of each tick: the bug's centre and energy, the feet
// (bit i set while foot i is down) and whether a probe point touched.
struct Seen {
  float x = 0.0f;
  float y = 0.0f;
  float energy = 0.0f;
  uint8_t feetDown = 0;
  bool touched = false;
};

// A change made through the trial, by the number it was given.
struct Scheduled {
  int64_t id = 0;
  ex::Change change;
};

struct PythonTrial {
  std::unique_ptr<bug::Trial> made;  // as made from the files, before its start
  std::unique_ptr<bug::Trial> trial = std::make_unique<bug::Trial>();
  ex::Experiment experiment;     // the changes not yet ended, in the order of application
  ex::ExperimentRun run;         // the tables before any change
  std::vector<Scheduled> given;  // the same changes, in the order given
  int64_t nextId = 1;
  std::vector<int64_t> boundaries;  // ticks ahead at which a change starts or ends, ascending
  std::string iextName;             // the constant external current, as --iext gives it
  float iext = 0.0f;
  bool started = false;  // false until the start, and again after a change at tick 0
  int64_t ticks = 0;     // ticks run since the start
  std::optional<int64_t> died;
  std::vector<Seen> seen;  // [0] the start, [k] the state after tick k
  std::atomic<bool> busy{false};
};

// One thread at a time in a trial: a second one meanwhile is refused.
struct InUse {
  explicit InUse(PythonTrial& t) : trial(t) {
    if (trial.busy.exchange(true)) {
      throw std::runtime_error("the trial is in use in another thread");
    }
  }
  ~InUse() { trial.busy = false; }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;
  PythonTrial& trial;
};

// A run without an end: the windows of changes reach to it.
inline constexpr int64_t kOpenEnded = INT64_MAX / 4;

// Makes the trial of a network in an environment and starts it.
void makeTrial(PythonTrial& t, const bug::Network& network, const bug::Environment& environment,
               const TrialArguments& arguments);
// Starts the trial (again) when a change at tick 0 asks for it.
void ensureStarted(PythonTrial& t);

// The constant external current NAME=NA of --iext, from the next tick on.
void setIext(PythonTrial& t, const std::string& name, const std::string& nanoamperes);
// The start pose "X,Y,HEADING" of --start; before the first tick only.
void setStart(PythonTrial& t, const std::string& pose);

// Adds a change, given as the text of its option without a window, acting
// from the time at (seconds; now when empty) until the time until (to the end
// when empty). Returns its number.
int64_t addChange(PythonTrial& t, ex::ChangeKind kind, const std::string& text,
                  const std::string& at, const std::string& until);
// Ends a change at the next tick (a change not begun is dropped). False when
// the trial has no such change.
bool endChange(PythonTrial& t, int64_t id);
// The change of that number, or null when it has ended.
const ex::Change* changeOf(const PythonTrial& t, int64_t id);

// Runs up to n ticks (fewer when the bug dies), calling row(i) after the i-th
// tick of them for i = 1, 2, ... Returns the ticks run.
template <typename Row>
int64_t stepTicks(PythonTrial& t, int64_t n, Row&& row);

// The metrics as bugrun's --metrics writes them: from the time from (seconds)
// to the last tick run, and the named windows "NAME@T0-T1" (seconds).
std::string metricsText(PythonTrial& t, const std::string& from,
                        const std::vector<std::string>& windows);

// The length of a run from its ticks or its seconds (one of them given), and
// a row interval, as bugrun reads --ticks, --seconds and --every.
int64_t runLength(const std::string& ticks, const std::string& seconds);
int64_t rowInterval(const std::string& every);

// Details of stepTicks.
bool reachTick(PythonTrial& t, bug::LinkError& error);
Seen seenOf(const bug::Trial& trial);

template <typename Row>
int64_t stepTicks(PythonTrial& t, int64_t n, Row&& row) {
  ensureStarted(t);
  int64_t ran = 0;
  while (ran < n && !t.died) {
    if (!t.boundaries.empty() && t.boundaries.front() == t.ticks) {
      if (bug::LinkError error; !reachTick(t, error)) throw LinkFailure(error.message);
    }
    const bool dead = bug::stepTrial(*t.trial) != 0;
    ++t.ticks;
    ++ran;
    t.seen.push_back(seenOf(*t.trial));
    if (dead) t.died = t.ticks;
    row(ran);
  }
  return ran;
}

}  // namespace bugsim
