// The recording number shown on the status line, taken from the file name.
#pragma once

#include <string>

namespace playback {

// The character five places before the end of the name (the digit of
// ns7.sav): "10" for '0', the digit for '1'..'9', "?" for anything else and
// for names shorter than five characters.
std::string fileNumberText(const std::string& fileName);

}  // namespace playback
