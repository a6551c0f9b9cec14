/*
 * Sorts a key into the option it sets, trying exact words, then prefixes, then the general dotted
 * form, and writes values as option text. The order matters: start.x would also pass as
 * NEURON.FIELD.
 */
#include "vary_key.h"

#include <charconv>

namespace bugsweep {

std::string readVaryKey(const std::string& key, VaryKey& vary) {
  auto after = [&](const char* word) { return key.substr(std::string(word).size()); };
  vary = VaryKey{};
  if (key == "seed") {
    vary.target = VaryTarget::seed;
  } else if (key == "energy") {
    vary.target = VaryTarget::energy;
  } else if (key == "start.x") {
    vary.target = VaryTarget::startX;
  } else if (key == "start.y") {
    vary.target = VaryTarget::startY;
  } else if (key == "start.heading") {
    vary.target = VaryTarget::startHeading;
  } else if (key.starts_with("iext.") && key.size() > 5) {
    vary.target = VaryTarget::iext;
    vary.name = after("iext.");
  } else if (key.starts_with("weight.") && key.find('>') != std::string::npos) {
    vary.target = VaryTarget::weight;
    vary.name = after("weight.");
  } else if (key.find('.') != std::string::npos && key.front() != '.' && key.back() != '.') {
    vary.target = VaryTarget::set;
    vary.name = key;
  } else {
    return "\"" + key +
           "\" names no option (iext.NAME, NEURON.FIELD, weight.FROM>TO, start.x, start.y, "
           "start.heading, energy, seed)";
  }
  return "";
}

std::string optionText(const VaryKey& vary, const std::string& value) {
  return vary.name + "=" + value;
}

std::string decimalText(double value) {
  char text[40];
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace bugsweep
