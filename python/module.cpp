// The Python module bugsim: networks, environments and trials of the
// simulation core, their changes and perturbations as bugrun's options make
// them, traces as NumPy arrays and metrics as bugrun writes them.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "python_objects.h"
#include "python_trial.h"
#include "simulator/common/conversions.h"
#include "simulator/experiments/changes.h"
#include "simulator/experiments/option_text.h"
#include "simulator/files/network_text.h"
#include "sweep_binding.h"
#include "trial_binding.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace bugsim {
namespace {

// Sets the Python error that fits the kind of refusal. The first three are OSError or subclasses
// of it, so one except OSError catches them; a damaged file is a ValueError and needs its own
// handler.
void translateFileRefusal(const FileRefusal& e) {
  switch (e.kind) {
    case FileRefusal::Kind::missing:
      PyErr_SetString(PyExc_FileNotFoundError, e.what());
      return;
    case FileRefusal::Kind::folder:
      PyErr_SetString(PyExc_IsADirectoryError, e.what());
      return;
    case FileRefusal::Kind::unreadable:
      PyErr_SetString(PyExc_OSError, e.what());
      return;
    case FileRefusal::Kind::damaged:
      PyErr_SetString(PyExc_ValueError, e.what());
      return;
  }
}

const char* const kModuleDoc = R"(The bug's simulation core from Python.

A trial is one bug with its network in its arena, run tick by tick (5 ms a
tick) exactly as bugrun runs it: the same files, changes and seed give the
same trace and metrics, bit for bit.

    net = bugsim.Network.read("walker.nrn")
    env = bugsim.Environment.read("walker.env")
    trial = bugsim.Trial(net, env, seed=1)
    trial.set_iext("CMD", 4.0)
    trace = trial.run(seconds=20)        # dict of NumPy arrays
    m = trial.metrics(from_seconds=5)    # the keys of bugrun --metrics

Errors are ValueError (a bad value or name, a damaged file), LinkError (a
name the linking does not find), FileNotFoundError and other OSError, each
with the one-line message bugrun gives.)";

}  // namespace
}  // namespace bugsim

// The name must match the built extension's file name, because Python looks for an init function
// made from it when importing.
PYBIND11_MODULE(_bugsim, m) {
  using namespace bugsim;
  m.doc() = kModuleDoc;
  m.attr("__version__") = BUG_VERSION;
  m.attr("TICK_SECONDS") = ex::kSecondsPerTick;
  // The vector is cast to a Python list first and then copied into a tuple, so that callers cannot
  // change the constant.
  m.attr("LEGS") = py::tuple(
      py::cast(std::vector<std::string>(std::begin(ex::kLegNames), std::end(ex::kLegNames))));

  // Derived from ValueError, so code that catches ValueError also catches a failed linking.
  py::register_exception<LinkFailure>(m, "LinkError", PyExc_ValueError);
  // Catches FileRefusal alone. Any other exception leaves the lambda again and pybind11 passes it
  // to the next translator, down to its built-in one, which turns std::invalid_argument into
  // ValueError.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      // Rethrowing is the way to get the exception's type back from the pointer.
      if (thrown) std::rethrow_exception(thrown);
    } catch (const FileRefusal& e) {
      translateFileRefusal(e);
    }
  });

  // No init is bound, so Python code cannot call Network() itself; objects come from read and
  // from_text. The object holds its network as const, so the bound methods can only read it.
  py::class_<NetworkObject>(m, "Network",
                            "A network of neurons, read from a neuron file or a text.")
      .def_static(
          "read",
          [](const std::filesystem::path& path) {
            // The path is passed on as a string, which also serves for the file name in error
            // messages. A refused file throws inside readNetwork, before any object is made.
            return NetworkObject{std::make_shared<bug::Network>(readNetwork(path.string()))};
          },
          "path"_a, "Reads a neuron file (.nrn).")
      .def_static(
          "from_text",
          [](const std::string& text) {
            return NetworkObject{std::make_shared<bug::Network>(networkOfText(text))};
          },
          "text"_a, "The network of a text form (a .net source; docs/network-format.md).")
      .def(
          "to_text",
          [](const NetworkObject& self) {
            try {
              return bug::networkToText(*self.network);
            } catch (const std::runtime_error& e) {
              // pybind11 would turn a std::runtime_error into RuntimeError; thrown again as
              // invalid_argument it becomes the ValueError that the module's documentation
              // promises.
              throw std::invalid_argument(e.what());
            }
          },
          "The network's text form.")
      .def_property_readonly(
          "names",
          [](const NetworkObject& self) {
            std::vector<std::string> names;
            const bug::Network& net = *self.network;
            for (int i = 0; i < bug::countInUse(net.neuronCount, bug::kMaxNeurons); ++i) {
              // Unnamed slots are left out, so an index in this list is not a slot number: slots
              // "A", unnamed, "B" give a list in which "B" has index 1 but slot 2.
              if (net.neurons[i].name[0] != '\0')
                names.push_back(bug::nameText(net.neurons[i].name));
            }
            return names;
          },
          "The names of the named neurons, in slot order.")
      .def("__repr__", [](const NetworkObject& self) {
        // Shows the stored count, which includes unnamed neurons and so can be larger than the
        // length of names.
        return "<bugsim.Network of " + std::to_string(self.network->neuronCount) + " neurons>";
      });

  // Built like Network: a const object shared by pointer, made by read or from_text and not by a
  // constructor call.
  py::class_<EnvironmentObject>(m, "Environment",
                                "An arena with its food patches and blocks, the bug's start pose "
                                "and the plot slots, read from an environment file or a text.")
      .def_static(
          "read",
          [](const std::filesystem::path& path) {
            return EnvironmentObject{
                std::make_shared<bug::Environment>(readEnvironment(path.string()))};
          },
          "path"_a, "Reads an environment file (.env).")
      .def_static(
          "from_text",
          [](const std::string& text) {
            // A mistake in the text arrives in Python as a ValueError that starts with the line
            // number.
            return EnvironmentObject{std::make_shared<bug::Environment>(environmentOfText(text))};
          },
          "text"_a, "The environment of a text form (an .arena source).")
      .def(
          "to_text",
          [](const EnvironmentObject& self) { return bug::environmentToText(*self.environment); },
          "The environment's text form.")
      .def("__repr__", [](const EnvironmentObject& self) {
        const bug::World& w = self.environment->world;
        return "<bugsim.Environment with " + std::to_string(w.patchCount) + " patches, " +
               std::to_string(w.blockCount) + " blocks>";
      });

  // Bound after Network and Environment, because pybind11 writes a type's Python name into a
  // signature only if that type is already registered.
  bindTrial(m);
  bindSweep(m);
}
