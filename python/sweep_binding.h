// bugsim's sweeps: a sweep file run as bugsweep runs it, into its database.
#pragma once

#include <pybind11/pybind11.h>

namespace bugsim {

// Adds _run_sweep(sweep, db, threads) to the module; the Python function
// bugsim.sweep reads the database it leaves into a DataFrame.
void bindSweep(pybind11::module_& m);

}  // namespace bugsim
