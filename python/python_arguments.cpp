/*
 * Writes Python values as option texts, so that the option readers do the parsing and the range
 * checks for both ways in. Strings pass through unchanged and are not checked here; values of an
 * unsuitable type end in a Python TypeError.
 */
#include "python_arguments.h"

namespace bugsim {

namespace py = pybind11;

std::string realText(const py::handle& value, const char* what) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  // Python's bool is a subclass of int, so without this test True would pass as a number.
  if (py::isinstance<py::bool_>(value) || value.is_none()) {
    throw py::type_error(std::string(what) + " must be a number");
  }
  // Integers skip the float conversion, which would round large ones.
  if (PyLong_Check(value.ptr())) return py::str(value);
  PyObject* real = PyNumber_Float(value.ptr());
  // Keeps the error that Python has already set, for example by a failing __float__.
  if (real == nullptr) throw py::error_already_set();
  return py::repr(py::reinterpret_steal<py::object>(real));
}

std::string wholeText(const py::handle& value, const char* what) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (py::isinstance<py::bool_>(value) || value.is_none()) {
    throw py::type_error(std::string(what) + " must be a whole number");
  }
  // Refuses floats, even 2.0, instead of cutting them to an integer.
  PyObject* whole = PyNumber_Index(value.ptr());
  if (whole == nullptr) throw py::error_already_set();
  return py::str(py::reinterpret_steal<py::object>(whole));
}

std::string optionalReal(const py::object& value, const char* what) {
  return value.is_none() ? "" : realText(value, what);
}

std::vector<std::string> windowTexts(const py::object& windows) {
  std::vector<std::string> texts;
  if (windows.is_none()) return texts;
  for (const auto& [name, window] : windows.cast<py::dict>()) {
    // {"walk": (5, 10)} gives "walk@5-10", and (5, None) gives "walk@5".
    std::string text = py::str(name).cast<std::string>() + "@";
    if (py::isinstance<py::str>(window)) {
      text += window.cast<std::string>();
    } else {
      const py::tuple times = py::reinterpret_borrow<py::object>(window).cast<py::tuple>();
      if (times.size() != 2) throw py::type_error("a window is (T0, T1) in seconds");
      text += realText(times[0], "T0");
      if (!times[1].is_none()) text += "-" + realText(times[1], "T1");
    }
    texts.push_back(text);
  }
  return texts;
}

std::string startText(const py::object& start) {
  if (start.is_none()) return "";
  if (py::isinstance<py::str>(start)) return start.cast<std::string>();
  const py::tuple pose = start.cast<py::tuple>();
  if (pose.size() != 3) throw py::type_error("start is (x, y, heading in degrees)");
  // (1, 2.5, 90) gives "1,2.5,90".
  return realText(pose[0], "x") + "," + realText(pose[1], "y") + "," + realText(pose[2], "heading");
}

}  // namespace bugsim
