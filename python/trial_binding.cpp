/*
 * Binds the trial to Python: arguments are turned into the text that bugrun's options would carry,
 * passed to the functions on PythonTrial, and the results come back as NumPy arrays, numbers or
 * Change objects. Calls that read or alter a trial first claim it through its busy flag, so a
 * second thread is refused instead of waiting. A trial may have a start pending, so whatever reads
 * its state calls ensureStarted before it looks. Traces and single states share one path: lay out
 * the columns, allocate arrays for them, then write rows through raw pointers.
 */
#include "trial_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "python_arguments.h"
#include "python_objects.h"
#include "python_trial.h"
#include "simulator/experiments/option_text.h"
#include "step_method.h"
#include "trace_layout.h"

namespace bugsim {
namespace {

namespace py = pybind11;
using namespace pybind11::literals;

// A change made through a trial, which it keeps; its trial ends it.
struct ChangeObject {
  // A strong reference: it keeps the trial alive as long as the Change is, and lets end() tell
  // whose change this is.
  py::object trial;
  int64_t id = 0;
  std::string option;  // the bugrun option of the same effect
  std::string text;    // its text, without the window
  // A copy taken when the change was made. Ending the change early does not alter it, so start and
  // until go on giving the window as first set.
  int64_t first = 0;   // the window in ticks
  int64_t end = 0;
};

// Joins kind and size into NumPy's type text: {'f', 4} gives "f4", and {'b', 1} gives "b1", which
// NumPy reads as bool.
py::dtype dtypeOf(ValueType type) {
  return py::dtype(std::string(1, type.kind) + std::to_string(type.size));
}

// Arrays of rows for every column of the layout, their memory given to it.
std::vector<py::array> allocateColumns(TraceLayout& layout, int64_t rows) {
  // The layout gets bare pointers into these arrays, so the caller must keep the returned vector
  // while rows are written. The memory is not initialised; rows that are never filled must not
  // reach Python.
  std::vector<py::array> arrays;
  for (TraceColumn& column : layout.columns) {
    std::vector<py::ssize_t> shape{rows};
    // Scalars become one-dimensional arrays. Per-neuron and per-leg columns keep their second
    // dimension whatever its length, so a single named neuron still gives the shape (rows, 1).
    if (column.perNeuron || column.perLeg) shape.push_back(column.width);
    arrays.emplace_back(dtypeOf(column.type), shape);
    column.values = arrays.back().mutable_data();
  }
  return arrays;
}

// A negative slot is refused here because callers index the state arrays with the result
// unchecked.
int16_t neuronSlot(const PythonTrial& t, const std::string& name) {
  const int16_t slot = bug::findNeuron(t.trial->network, name);
  if (slot < 0) throw std::invalid_argument("no neuron named \"" + name + "\"");
  return slot;
}

// Holds the trial for the whole run, including the stretch without the GIL, in which other Python
// threads could otherwise call into it.
py::dict runTrial(PythonTrial& t, const py::object& seconds, const py::object& ticks,
                  const py::object& every) {
  InUse inUse(t);
  // A length that was not given goes on as the empty text. All arguments are converted before the
  // first tick, so a refused value leaves the tick count as it was.
  const int64_t length =
      runLength(ticks.is_none() ? "" : wholeText(ticks, "ticks"), optionalReal(seconds, "seconds"));
  const int64_t interval = rowInterval(wholeText(every, "every"));
  ensureStarted(t);
  // Checked before the allocation, so that an absurd length ends in a clear message and the row
  // count below stays far from overflow.
  if (length / interval >= (int64_t(1) << 40)) {
    throw std::invalid_argument("a trace of " + std::to_string(length / interval) +
                                " rows is too long; take every=K, or step() without a trace");
  }
  TraceLayout layout = traceLayout(*t.trial);
  // The start, a row every interval ticks and the tick of a death.
  const std::vector<py::array> arrays = allocateColumns(layout, length / interval + 2);
  int64_t rows = 0;
  // The state the run starts from, written before any tick. If the bug is already dead, stepTicks
  // runs nothing and this is the whole trace.
  fillTraceRow(layout, *t.trial, t.ticks, rows++);
  {
    // The row callback must not touch a Python object in here; it writes through the column
    // pointers, whose arrays the local vector keeps alive. If a tick throws, leaving the block
    // takes the GIL back before pybind11 translates the exception.
    py::gil_scoped_release release;
    stepTicks(t, length, [&](int64_t ran) {
      // The interval counts from the start of this run, not of the trial, while the tick column
      // holds the trial's own count. With every=4, a run begun at tick 3 has rows for ticks 3, 7,
      // 11 and so on.
      if (ran % interval == 0 || t.died) fillTraceRow(layout, *t.trial, t.ticks, rows++);
    });
  }
  py::dict trace;
  for (size_t c = 0; c < arrays.size(); ++c) {
    // Cuts off the rows that were allocated but not written. The slice is a view, which keeps the
    // full array alive.
    trace[py::str(layout.columns[c].key)] = arrays[c][py::slice(0, rows, 1)];
  }
  trace["neurons"] = layout.neurons;
  return trace;
}

// Builds a trace of one row and takes it apart, so the keys and element types are those of run().
py::dict stateOf(PythonTrial& t) {
  InUse inUse(t);
  ensureStarted(t);
  TraceLayout layout = traceLayout(*t.trial);
  const std::vector<py::array> arrays = allocateColumns(layout, 1);
  fillTraceRow(layout, *t.trial, t.ticks, 0);
  py::dict state;
  for (size_t c = 0; c < arrays.size(); ++c) {
    const TraceColumn& column = layout.columns[c];
    // Index 0 takes away the row dimension. What is left of a scalar column is a NumPy scalar,
    // which item() turns into a plain Python number; the feet and the neuron columns stay arrays.
    py::object row = arrays[c][py::int_(0)];
    state[py::str(column.key)] = column.perNeuron || column.perLeg ? row : row.attr("item")();
  }
  state["neurons"] = layout.neurons;
  return state;
}

// The common path of the methods that make a change: they differ in the kind and in how they build
// the text, which addChange reads. A time of None becomes the empty text, meaning now for at and
// the end of the trial for until.
ChangeObject change(PythonTrial& t, ex::ChangeKind kind, const std::string& text,
                    const py::object& at, const py::object& until) {
  InUse inUse(t);
  const int64_t id = addChange(t, kind, text, optionalReal(at, "at"), optionalReal(until, "until"));
  // The pointer is used at once, while inUse still keeps other threads from altering the trial's
  // changes.
  const ex::Change* made = changeOf(t, id);
  // The trial already belongs to a Python object, so this cast finds that object and adds a
  // reference to it instead of making a second wrapper.
  return {py::cast(&t, py::return_value_policy::reference),
          id,
          ex::optionOf(kind),
          text,
          made->window.first,
          made->window.end};
}

std::string metricsOf(PythonTrial& t, const py::object& from, const py::object& windows) {
  InUse inUse(t);
  return metricsText(t, optionalReal(from, "from_seconds"), windowTexts(windows));
}

const char* const kTrialDoc = R"(One bug with its network in its arena, started and ready to step.

Trial(network, environment, *, seed=None, energy=999, display_interval=2,
      start=None)

seed: the random generator's seed, 0 .. 2**32 - 1 (None: the clock, as
bugrun without --seed). energy: the start energy. display_interval: the run
loop's redraw interval, 2, 4, ..., 64 (how often the drawn bug that feeding
compares with is renewed). start: (x, y, heading in degrees), or the text
"X,Y,HEADING" of --start; None keeps the environment's pose.

The changes (set, weight, cut, lesion, clamp, pulse, lift) act as bugrun's
options of the same names: from the next tick on, or over a window of
seconds given by at= and until= as @T0-T1 gives it. Each returns a Change
that end() ends at the next tick. Changes made before the first tick act
from the start, the table changes before the network is linked, exactly as
bugrun makes them.

Times are simulated seconds; a time T is tick round(T / 0.005). Units: arena
units, radians (heading, 0 faces +y), volts (V), amperes (I), the fraction of
the maximum rate (F), nanoamperes for currents given, millivolts for clamps.)";

// A reading of the trial's state: one thread at a time, the trial started.
template <typename Read>
auto reading(Read read) {
  // Wraps read into a function that can be bound as a getter. The lambda holds its own copy of
  // read, as it outlives this call. Results should be values, not references into the trial,
  // because the claim on it ends on return.
  return [read](PythonTrial& t) {
    InUse inUse(t);
    ensureStarted(t);
    return read(static_cast<const PythonTrial&>(t));
  };
}

template <typename Read>
auto readingNeuron(Read read) {
  // The same guard for a reading by neuron name. The start comes before the name is looked up, so
  // both the slot and the value are taken from the started trial.
  return [read](PythonTrial& t, const std::string& name) {
    InUse inUse(t);
    ensureStarted(t);
    return read(t.trial->network.states, neuronSlot(t, name));
  };
}

}  // namespace

void bindTrial(py::module_& m) {
  // Registered before Trial, so that the signatures pybind11 writes for Trial's methods can name
  // the type. No constructor is bound: Python code gets a Change from the methods of a trial.
  py::class_<ChangeObject>(m, "Change", "A change made to a trial; Trial.end() ends it.")
      .def_readonly("option", &ChangeObject::option, "The bugrun option of the same effect.")
      .def_readonly("text", &ChangeObject::text, "The option's text, without its window.")
      .def_property_readonly(
          "start", [](const ChangeObject& c) { return ex::secondsOfTicks(c.first); },
          "The time from which it acts, s.")
      .def_property_readonly(
          "until",
          [](const ChangeObject& c) -> py::object {
            // A window without an end reaches to kOpenEnded or beyond; that is shown as None, not
            // as a huge number of seconds.
            if (c.end >= kOpenEnded) return py::none();
            return py::float_(ex::secondsOfTicks(c.end));
          },
          "The time up to which it acts, s, or None for the rest of the trial.")
      .def("__repr__", [](const ChangeObject& c) {
        std::string text =
            "<bugsim.Change " + c.option + " " + c.text + "@" + ex::secondsText(c.first);
        if (c.end < kOpenEnded) text += "-" + ex::secondsText(c.end);
        return text + ">";
      });

  py::class_<PythonTrial> trial(m, "Trial", kTrialDoc);
  addStepMethod(trial);
  trial
      .def(py::init([](const NetworkObject& network, const EnvironmentObject& environment,
                       const py::object& seed, const py::object& energy,
                       const py::object& displayInterval, const py::object& start) {
             // The atomic flag makes PythonTrial neither copyable nor movable, so it is built on
             // the heap and its ownership passes to the Python object. If an argument is refused
             // on the way, the unique_ptr frees it.
             auto t = std::make_unique<PythonTrial>();
             TrialArguments arguments;
             // None leaves the seed empty, which asks for the clock; 0 is a seed like the others.
             if (!seed.is_none()) arguments.seed = wholeText(seed, "seed");
             arguments.energy = realText(energy, "energy");
             arguments.displayInterval = wholeText(displayInterval, "display_interval");
             arguments.start = startText(start);
             makeTrial(*t, *network.network, *environment.environment, arguments);
             return t;
           }),
           "network"_a, "environment"_a, py::kw_only(), "seed"_a = py::none(), "energy"_a = 999,
           "display_interval"_a = 2, "start"_a = py::none())
      .def("run", &runTrial, py::kw_only(), "seconds"_a = py::none(), "ticks"_a = py::none(),
           "every"_a = 1,
           R"(Runs the trial for seconds (rounded to ticks) or ticks, and returns its trace.

The trace is a dict of NumPy arrays, a row for the state the run starts
from, one every `every` ticks of the run, and one for the tick in which the
bug died (the run then stops): the columns of bugrun --csv, as the CSV holds
them. "tick" (int64), "x", "y", "heading", "energy" (float32), "feet" (rows x
6, int16, 1 while the foot is down, legs L1 .. R3), "mouthX", "mouthY"
(int16), "V", "F", "I" (rows x named neurons, float64), and "neurons", the
names of the columns of V, F and I.)")
      .def(
          "metrics",
          [](PythonTrial& t, const py::object& from, const py::object& windows) {
            // Parses the very text metrics_json returns, so the two cannot differ in keys or
            // values. The trial is released again when metricsOf returns, before the parsing.
            return py::module_::import("json").attr("loads")(metricsOf(t, from, windows));
          },
          "from_seconds"_a = py::none(), py::kw_only(), "windows"_a = py::none(),
          R"(The metrics of the ticks run, as bugrun --metrics writes them (the same keys).

from_seconds: the start of the measured window (default 0), as
--metrics-from; it ends at the last tick run. windows: {name: (T0, T1)} in
seconds (T1 None for the end), as --measure NAME@T0-T1, reported under
"windows".)")
      .def("metrics_json", &metricsOf, "from_seconds"_a = py::none(), py::kw_only(),
           "windows"_a = py::none(),
           "The metrics as the JSON text bugrun --metrics writes, byte for byte.")
      .def(
          "set_iext",
          [](PythonTrial& t, const std::string& name, const py::object& nanoamperes) {
            InUse inUse(t);
            setIext(t, name, realText(nanoamperes, "nanoamperes"));
          },
          "name"_a, "nanoamperes"_a,
          "The constant external current into the neuron NAME (below 100 nA in magnitude), from "
          "the next tick on, as --iext NAME=NA. A second call replaces it.")
      .def(
          "set_start",
          [](PythonTrial& t, const py::object& x, const py::object& y, const py::object& heading) {
            InUse inUse(t);
            // Joined to the one text X,Y,HEADING, as setStart takes a pose in the form of the
            // option.
            setStart(
                t, realText(x, "x") + "," + realText(y, "y") + "," + realText(heading, "heading"));
          },
          "x"_a, "y"_a, "heading"_a,
          "The start pose (arena units, degrees), as --start X,Y,HEADING; before the first tick.")
      .def(
          "set",
          [](PythonTrial& t, const std::string& neuron, const std::string& field,
             const py::object& value, const py::object& at, const py::object& until) {
            // For neuron A and field Vt the text is "A.Vt=" and the value. Nothing is checked here
            // beyond the conversion of the number; names and fields are left to addChange.
            return change(t, ex::ChangeKind::set,
                          neuron + "." + field + "=" + realText(value, "value"), at, until);
          },
          "neuron"_a, "field"_a, "value"_a, py::kw_only(), "at"_a = py::none(),
          "until"_a = py::none(),
          "A field of a neuron in the unit of the network text form (Gmem uS, Cmem nF, Vt mV, "
          "Fmin, Gain /mV, sensory, sensoryParam1/2 nA, motorParam, LIC/HIC nA, threshold mV, "
          "base ms, ...), as --set NEURON.FIELD=VALUE.")
      .def(
          "weight",
          [](PythonTrial& t, const std::string& sender, const std::string& receiver,
             const py::object& nanoamperes, const py::object& at, const py::object& until) {
            return change(t, ex::ChangeKind::weight,
                          sender + ">" + receiver + "=" + realText(nanoamperes, "nanoamperes"), at,
                          until);
          },
          "sender"_a, "receiver"_a, "nanoamperes"_a, py::kw_only(), "at"_a = py::none(),
          "until"_a = py::none(),
          "The current of the connection from SENDER in RECEIVER's list, nA, as --weight "
          "FROM>TO=NA.")
      .def(
          "cut",
          [](PythonTrial& t, const std::string& sender, const std::string& receiver,
             const py::object& at, const py::object& until) {
            return change(t, ex::ChangeKind::cut, sender + ">" + receiver, at, until);
          },
          "sender"_a, "receiver"_a, py::kw_only(), "at"_a = py::none(), "until"_a = py::none(),
          "The connection from SENDER taken out of RECEIVER's list, as --cut FROM>TO.")
      .def(
          "lesion",
          [](PythonTrial& t, const std::string& neuron, const py::object& at,
             const py::object& until) {
            return change(t, ex::ChangeKind::lesion, neuron, at, until);
          },
          "neuron"_a, py::kw_only(), "at"_a = py::none(), "until"_a = py::none(),
          "The neuron's firing frequency held at 0, as --lesion NEURON.")
      .def(
          "clamp",
          [](PythonTrial& t, const std::string& neuron, const py::object& millivolts,
             const py::object& at, const py::object& until) {
            return change(t, ex::ChangeKind::clamp,
                          neuron + "=" + realText(millivolts, "millivolts"), at, until);
          },
          "neuron"_a, "millivolts"_a, py::kw_only(), "at"_a = py::none(), "until"_a = py::none(),
          "The membrane voltage held at MV millivolts, as --clamp NEURON=MV.")
      .def(
          "pulse",
          [](PythonTrial& t, const std::string& neuron, const py::object& nanoamperes,
             const py::object& at, const py::object& until) {
            return change(t, ex::ChangeKind::pulse,
                          neuron + "=" + realText(nanoamperes, "nanoamperes"), at, until);
          },
          "neuron"_a, "nanoamperes"_a, py::kw_only(), "at"_a = py::none(), "until"_a = py::none(),
          "A current of NA nanoamperes into the neuron, as --iext NAME=NA@T0-T1; pulses into one "
          "neuron add up.")
      .def(
          "lift",
          [](PythonTrial& t, const std::string& leg, const py::object& at,
             const py::object& until) { return change(t, ex::ChangeKind::lift, leg, at, until); },
          "leg"_a, py::kw_only(), "at"_a = py::none(), "until"_a = py::none(),
          "The foot of leg L1 .. R3 held up, as --lift LEG.")
      .def(
          "end",
          [](PythonTrial& t, const ChangeObject& c) {
            InUse inUse(t);
            // Numbers are given per trial, each counting from 1, so the first change of two trials
            // has the same id. Comparing the trial first keeps a Change of another trial from
            // ending the wrong one here. A second end() of the same change finds nothing and is
            // refused too.
            if (c.trial.cast<PythonTrial*>() != &t || !endChange(t, c.id)) {
              throw std::invalid_argument("the change " + c.option + " " + c.text +
                                          " is not one of this trial's, or has ended");
            }
          },
          "change"_a, "Ends the change at the next tick; one not yet begun is dropped.")
      .def("state", &stateOf,
           "The state after the last tick: the columns of a trace row (scalars, and arrays for "
           "the feet and for V, F and I of the named neurons).")
      .def_property_readonly("tick", reading([](const PythonTrial& t) { return t.ticks; }),
                             "Ticks run since the start.")
      .def_property_readonly(
          "time", reading([](const PythonTrial& t) { return ex::secondsOfTicks(t.ticks); }),
          "Simulated seconds since the start (ticks x 0.005).")
      .def_property_readonly("died", reading([](const PythonTrial& t) -> py::object {
                               if (!t.died) return py::none();
                               return py::int_(*t.died);
                             }),
                             "The tick in which the bug died, or None.")
      .def_property_readonly(
          "x", reading([](const PythonTrial& t) { return double(t.trial->world.bug.x); }),
          "The bug's centre, arena units.")
      .def_property_readonly(
          "y", reading([](const PythonTrial& t) { return double(t.trial->world.bug.y); }),
          "The bug's centre, arena units.")
      .def_property_readonly("heading", reading([](const PythonTrial& t) {
                               return double(t.trial->world.bug.heading);
                             }),
                             "Radians, 0 faces +y, growing clockwise on the screen.")
      .def_property_readonly(
          "energy", reading([](const PythonTrial& t) { return double(t.trial->world.energy); }),
          "Energy units.")
      .def_property_readonly("feet", reading([](const PythonTrial& t) {
                               // Copied into a tuple of Python ints, so the result keeps showing
                               // this tick after the trial has gone on.
                               const int16_t* down = t.trial->world.bug.footDown;
                               return py::make_tuple(down[0], down[1], down[2], down[3], down[4],
                                                     down[5]);
                             }),
                             "1 for a foot down, 0 for one lifted, legs L1 .. R3.")
      .def_property_readonly(
          "neurons", reading([](const PythonTrial& t) { return traceLayout(*t.trial).neurons; }),
          "The names of the named neurons, in slot order (the columns of V, F and I).")
      .def("V", readingNeuron([](const bug::NeuronStates& s, int16_t slot) { return s.V[slot]; }),
           "name"_a, "The membrane voltage of the neuron, V.")
      .def("F", readingNeuron([](const bug::NeuronStates& s, int16_t slot) { return s.F[slot]; }),
           "name"_a, "The firing frequency of the neuron, as a fraction of its maximum.")
      .def("I", readingNeuron([](const bug::NeuronStates& s, int16_t slot) { return s.I[slot]; }),
           "name"_a, "The total current into the neuron's membrane, A.")
      .def("__repr__", [](PythonTrial& t) {
        // Takes the flag by hand, since InUse would throw and a repr should still give a text
        // while another thread runs the trial. If the flag was already set, it belongs to that
        // thread and must not be cleared here. A pending start is left pending, so printing a
        // trial does not change it.
        if (t.busy.exchange(true)) return std::string("<bugsim.Trial in use in another thread>");
        std::string text = "<bugsim.Trial at tick " + std::to_string(t.ticks) +
                           (t.died ? ", died at tick " + std::to_string(*t.died) : "") + ">";
        // Must come before the return, or every later call on this trial would be refused as in
        // use.
        t.busy = false;
        return text;
      });
}

}  // namespace bugsim
