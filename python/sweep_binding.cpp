#include "sweep_binding.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "bugsweep/sweep_run.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace bugsim {
namespace {

// The sweep's counts as bugsweep reports them. A refusal raises bugsweep's
// one-line message: FileNotFoundError when the sweep file is not there,
// IsADirectoryError when it is a folder, ValueError for anything else. An exception that a signal
// handler raises while the sweep runs ends it and is raised.
py::dict runSweep(const std::filesystem::path& sweep, const std::filesystem::path& db,
                  int threads) {
  if (threads < 0) throw std::invalid_argument("threads must be 0 (every core) or more");
  bugsweep::SweepRequest request;
  request.sweepPath = sweep.string();
  request.dbPath = db.string();
  request.threads = threads;
  // Ctrl-C (or any signal handler that raises) stops the sweep once the
  // running trials end; their rows are written, and the exception goes on.
  bool raised = false;
  const auto interrupted = [&raised] {
    if (raised) return true;
    py::gil_scoped_acquire held;
    raised = PyErr_CheckSignals() != 0;
    return raised;
  };
  bugsweep::SweepOutcome outcome;
  std::string error;
  {
    py::gil_scoped_release released;
    error = bugsweep::runSweep(request, outcome, interrupted);
  }
  if (raised) throw py::error_already_set();
  if (!error.empty()) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(sweep, ignored);
    PyObject* kind = !std::filesystem::exists(status)        ? PyExc_FileNotFoundError
                     : std::filesystem::is_directory(status) ? PyExc_IsADirectoryError
                                                             : PyExc_ValueError;
    PyErr_SetString(kind, error.c_str());
    throw py::error_already_set();
  }
  return py::dict("trials"_a = outcome.trials, "before"_a = outcome.before, "ran"_a = outcome.ran,
                  "threads"_a = outcome.threads, "seconds"_a = outcome.seconds);
}

}  // namespace

void bindSweep(py::module_& m) {
  m.def("_run_sweep", &runSweep, "sweep"_a, "db"_a, "threads"_a = 0,
        "Runs the trials of a sweep file that its database does not hold yet, as bugsweep "
        "does, with the GIL released; returns the counts of the sweep.");
}

}  // namespace bugsim
