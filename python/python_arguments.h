// Python's values as the texts of bugrun's options, for the code that reads
// those options: numbers in the programs' decimal grammar, the start pose,
// the measured windows.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace bugsim {

// A str as it is, an int in its digits, any other number as the shortest
// text of its float (so 0.1 reads as the option "0.1" does); what names the
// argument in a TypeError.
std::string realText(const pybind11::handle& value, const char* what);
// A str as it is, an integer (or anything with __index__) in its digits.
std::string wholeText(const pybind11::handle& value, const char* what);
// "" for None, else realText.
std::string optionalReal(const pybind11::object& value, const char* what);
// (x, y, heading) or "X,Y,HEADING" as --start takes it; "" for None.
std::string startText(const pybind11::object& start);
// {name: (T0, T1) or "T0-T1"} as the texts NAME@T0-T1 of --measure (T1 None:
// to the end).
std::vector<std::string> windowTexts(const pybind11::object& windows);

}  // namespace bugsim
