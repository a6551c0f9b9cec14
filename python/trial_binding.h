// The classes Trial and Change of the module bugsim.
#pragma once

#include <pybind11/pybind11.h>

namespace bugsim {

void bindTrial(pybind11::module_& m);

}  // namespace bugsim
