#include "csv_writer.h"

#include <charconv>
#include <cstring>

#include "simulator/network/truncate.h"

namespace bugrun {
namespace {

using bug::Network;

// Shortest text that reads back to the same value.
template <typename Real>
void putReal(std::string& line, Real value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  line.push_back(',');
  line.append(text, result.ptr);
}

void putInt(std::string& line, int64_t value) {
  line.push_back(',');
  line += std::to_string(value);
}

}  // namespace

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

void writeCsvHeader(std::FILE* out, const bug::Simulation& sim) {
  std::string line =
      "tick,x,y,heading,energy,footL1,footL2,footL3,footR1,footR2,footR3,mouthX,mouthY";
  const Network& net = sim.network;
  for (int i = 0; i < bug::countInUse(net.neuronCount, bug::kMaxNeurons); ++i) {
    const char* name = net.neurons[i].name;
    if (name[0] == '\0') continue;
    std::string text(name, strnlen(name, bug::kNameSize));
    for (const char* variable : {"V_", "F_", "I_"}) {
      std::string column = variable;
      column.append(text);
      line.push_back(',');
      line.append(csvField(column));
    }
  }
  line.push_back('\n');
  std::fputs(line.c_str(), out);
}

void writeCsvRow(std::FILE* out, const bug::Simulation& sim, int64_t tick) {
  const bug::BugState& bug = sim.world.bug;
  std::string line = std::to_string(tick);
  putReal(line, bug.x);
  putReal(line, bug.y);
  putReal(line, bug.heading);
  putReal(line, sim.world.energy);
  for (int16_t down : bug.footDown) putInt(line, down);
  putInt(line, bug.mouthX);
  putInt(line, bug.mouthY);
  const Network& net = sim.network;
  for (int i = 0; i < bug::countInUse(net.neuronCount, bug::kMaxNeurons); ++i) {
    if (net.neurons[i].name[0] == '\0') continue;
    const bug::NeuronState s = bug::neuronState(net, i);
    putReal(line, s.V);
    putReal(line, s.F);
    putReal(line, s.I);
  }
  line.push_back('\n');
  std::fputs(line.c_str(), out);
}

}  // namespace bugrun
