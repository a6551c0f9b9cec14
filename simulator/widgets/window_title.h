// The simulator's window title: the program's name and short notes on what
// the 80 x 25 and 640 x 350 screens have no room for.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace bug {

inline constexpr const char* kProgramTitle = "simulator";

// "simulator", then each non-empty note after " - ".
std::string windowTitle(std::initializer_list<std::string_view> notes);

}  // namespace bug
