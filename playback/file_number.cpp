/*
 * Picks one character by its distance from the end, so "ns10.sav" gives "10" through its '0'.
 */
#include "playback/file_number.h"

namespace playback {

std::string fileNumberText(const std::string& fileName) {
  if (fileName.size() < 5) return "?";
  const char digit = fileName[fileName.size() - 5];
  if (digit == '0') return "10";
  if (digit >= '1' && digit <= '9') return std::string(1, digit);
  return "?";
}

}  // namespace playback
