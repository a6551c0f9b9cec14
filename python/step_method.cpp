/*
 * Puts step() straight on Python's fastcall convention: the arguments are read by hand, the C++
 * trial is taken out of its pybind11 instance, and stepTicks runs with the GIL released. Since no
 * C++ exception may pass into the interpreter, one thrown while ticks run is carried out of that
 * block as an exception_ptr and made a Python error once the GIL is held again.
 */
#include "step_method.h"

#include <exception>
#include <string>

#include "python_trial.h"

namespace bugsim {
namespace {

namespace py = pybind11;

// Python's method descriptor has checked the type of self before the call, so the cast holds. An
// instance from Trial.__new__ without __init__ has no constructed holder and gives null here.
PythonTrial* trialOf(PyObject* self) {
  auto* instance = reinterpret_cast<py::detail::instance*>(self);
  const py::detail::value_and_holder held = instance->get_value_and_holder();
  return held.holder_constructed() ? held.value_ptr<PythonTrial>() : nullptr;
}

// The count of ticks: step(), step(n) or step(n=...).
bool readCount(PyObject* const* args, Py_ssize_t count, PyObject* names, long long& n) {
  n = 1;
  const Py_ssize_t keywords = names == nullptr ? 0 : PyTuple_GET_SIZE(names);
  PyObject* given = count > 0 ? args[0] : nullptr;
  if (count + keywords > 1 ||
      (keywords == 1 && PyUnicode_CompareWithASCIIString(PyTuple_GET_ITEM(names, 0), "n") != 0)) {
    PyErr_SetString(PyExc_TypeError, "step() takes one argument, n");
    return false;
  }
  // Keyword values follow the positional ones in args; count is 0 here, as the two together are at
  // most 1.
  if (keywords == 1) given = args[count];
  if (given == nullptr) return true;
  // bool is a subclass of int, so True would otherwise pass as 1 tick.
  if (PyBool_Check(given)) {
    PyErr_SetString(PyExc_TypeError, "n must be a whole number");
    return false;
  }
  n = PyLong_AsLongLong(given);
  // -1 is both a value and the mark of a failed conversion, so the error state decides; a real -1
  // goes on to the range check in step.
  return !(n == -1 && PyErr_Occurred());
}

// The exception of the one raised, as the binding's translators give it.
void raise(std::exception_ptr thrown) {
  try {
    // LinkFailure and std::invalid_argument both derive from std::exception, so their handlers
    // must stand before the general one.
    std::rethrow_exception(thrown);
  } catch (const LinkFailure& e) {
    const py::object module = py::module_::import("bugsim._bugsim");
    PyErr_SetString(module.attr("LinkError").ptr(), e.what());
  } catch (const std::invalid_argument& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  }
}

PyObject* step(PyObject* self, PyObject* const* args, Py_ssize_t count, PyObject* names) {
  PythonTrial* t = trialOf(self);
  if (t == nullptr) {
    PyErr_SetString(PyExc_TypeError, "step() of a Trial that was never made");
    return nullptr;
  }
  long long n = 1;
  if (!readCount(args, PyVectorcall_NARGS(count), names, n)) return nullptr;
  if (n < 0) {
    PyErr_SetString(PyExc_ValueError, "step: the count of ticks must be 0 or more");
    return nullptr;
  }
  std::exception_ptr thrown;
  Py_BEGIN_ALLOW_THREADS;
  try {
    // Inside the try, so that a refusal for a busy trial is caught too, and the trial is free
    // again before this thread waits for the GIL.
    InUse inUse(*t);
    stepTicks(*t, n, [](int64_t) {});
  } catch (...) {
    thrown = std::current_exception();
  }
  Py_END_ALLOW_THREADS;
  if (thrown) {
    raise(thrown);
    return nullptr;
  }
  Py_RETURN_NONE;
}

// Python keeps the method's description for the life of the class.
PyMethodDef kStep = {
    "step", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&step)),
    METH_FASTCALL | METH_KEYWORDS,
    "step($self, /, n=1)\n--\n\n"
    "Runs n ticks (fewer when the bug dies; none once it has died). Returns nothing.\n\n"
    "The GIL is released while the ticks run, so trials in other threads run meanwhile."};

}  // namespace

void addStepMethod(py::class_<PythonTrial>& trial) {
  PyObject* method = PyDescr_NewMethod(reinterpret_cast<PyTypeObject*>(trial.ptr()), &kStep);
  if (method == nullptr) throw py::error_already_set();
  trial.attr("step") = py::reinterpret_steal<py::object>(method);
}

}  // namespace bugsim
