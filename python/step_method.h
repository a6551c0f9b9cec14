// Trial.step as a method of Python's C interface. A loop of step(1) pays the
// call once per tick; the general binding's dispatch would cost about half a
// tick of the example walker, this call a fraction of that.
#pragma once

#include <pybind11/pybind11.h>

#include "python_trial.h"

namespace bugsim {

// Makes step(n=1) a method of the class Trial.
void addStepMethod(pybind11::class_<PythonTrial>& trial);

}  // namespace bugsim
