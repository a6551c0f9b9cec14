/*
 * Turns the text of one option into a Change whose names are already resolved to slots of the
 * network. readChange takes the window off the end first, then hands the rest to the reader for
 * its kind, which looks up the names and reads the value. Readers report through the returned
 * string: empty for success, otherwise the message, and the Change may then be partly filled. The
 * network is only read here, and the slots and record indexes found hold only while its tables
 * keep their order.
 */
#include "simulator/experiments/changes.h"

#include <iterator>
#include <optional>
#include <string_view>

#include "simulator/common/conversions.h"
#include "simulator/files/network_fields.h"
#include "simulator/files/real_text.h"
#include "simulator/network/linking.h"

namespace bug::experiments {

using namespace network_fields;

// The index is the leg number that Change::leg carries: L1 is 0, R3 is 5.
const char* const kLegNames[kLegCount] = {"L1", "L2", "L3", "R1", "R2", "R3"};

namespace {

// A real of the neuron record that --set reaches besides the membrane lines.
struct NeuronReal {
  const char* name;
  float Neuron::*field;
  int exponent;
};
constexpr NeuronReal kOtherReals[] = {{"sensoryParam1", &Neuron::sensoryParam1, kNano},
                                      {"sensoryParam2", &Neuron::sensoryParam2, kNano},
                                      {"motorParam", &Neuron::motorParam, kOne}};

std::string fieldList() {
  std::string list;
  for (const MembraneField& f : kMembraneFields) list += std::string(f.name) + ", ";
  list += "sensory, ";
  for (const NeuronReal& f : kOtherReals) list += std::string(f.name) + ", ";
  for (const IntrinsicField& f : kIntrinsicFields) {
    // readField does not accept slots 8 and 9, so they are not offered in its message.
    if (f.slot != 8 && f.slot != 9) list += std::string(f.name) + ", ";
  }
  // Cuts the last comma and blank; the fixed "sensory" entry keeps the list from being empty.
  return list.substr(0, list.size() - 2);
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Splits "TEXT@WINDOW" at its last '@'; without one, the whole run.
std::string takeWindow(const std::string& where, std::string& text, int64_t runTicks,
                       TickWindow& window, bool required) {
  // The last '@' counts, so a name may hold one if a window follows: "A@B@T0-T1" leaves "A@B". A
  // name with '@' and no window has its tail read as the window.
  const size_t at = text.rfind('@');
  if (at == std::string::npos) {
    if (required) return where + ": " + quoted(text) + " needs a window @T0-T1";
    window = {0, runTicks};
    return "";
  }
  const std::string times = text.substr(at + 1);
  text.erase(at);
  return readWindow(where, times, runTicks, window);
}

// Splits "LEFT=RIGHT" at its last '='.
bool splitValue(const std::string& text, std::string& left, std::string& right) {
  // Taking the last '=' lets the name on the left hold one itself.
  const size_t equals = text.rfind('=');
  if (equals == std::string::npos) return false;
  left = text.substr(0, equals);
  right = text.substr(equals + 1);
  return true;
}

std::string findNamed(const std::string& where, const Network& net, const std::string& name,
                      int16_t& slot) {
  slot = findNeuron(net, name);
  return slot < 0 ? where + ": no neuron named " + quoted(name) : "";
}

// A real in a unit of the text form, read as the text form reads it.
std::string readUnitReal(const std::string& where, const std::string& text, int exponent,
                         float& value) {
  double decimal = 0.0;
  // readReal checks the form and words the refusal; its decimal is not used. parseReal then reads
  // the same text, without a leading '+', so that the stored float is the one the text form would
  // give.
  if (std::string error = readReal(where, text, decimal); !error.empty()) return error;
  const std::optional<float> read = parseReal(text[0] == '+' ? text.substr(1) : text, exponent);
  if (!read) return where + ": " + quoted(text) + " is too large for a stored value";
  value = *read;
  return "";
}

// The records in the receiver's list whose sender is the given slot, as the
// linking would resolve their names.
std::vector<int16_t> connectionsFrom(const Network& net, int16_t sender, int16_t receiver) {
  std::vector<int16_t> found;
  int16_t link = net.neurons[receiver].connections;
  // The cast turns a negative link into a large number, so one test ends the walk at a negative
  // link as well as at one past the pool. The step count ends it on a list that loops.
  for (int walked = 0; static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections;
       ++walked) {
    const Connection& c = net.connectionPool[link];
    if (findNeuron(net, nameView(c.senderName)) == sender) found.push_back(link);
    link = c.next;
  }
  return found;
}

// "FROM>TO": the names may hold '>' themselves, so every split is tried.
std::string readConnection(const std::string& where, const Network& net, const std::string& text,
                           Change& change) {
  const size_t first = text.find('>');
  if (first == std::string::npos) return where + ": " + quoted(text) + " is not FROM>TO";
  // For "A>B>C" this tries A with B>C, then A>B with C. The first split that names two known
  // neurons decides, even when no connection joins them.
  for (size_t split = first; split != std::string::npos; split = text.find('>', split + 1)) {
    const int16_t sender = findNeuron(net, text.substr(0, split));
    const int16_t receiver = findNeuron(net, text.substr(split + 1));
    if (sender < 0 || receiver < 0) continue;
    change.neuron = receiver;
    change.connections = connectionsFrom(net, sender, receiver);
    if (change.connections.empty()) {
      return where + ": no connection from " + quoted(text.substr(0, split)) + " to " +
             quoted(text.substr(split + 1));
    }
    return "";
  }
  // No split fitted, so the message goes by the first one: its left name if that is unknown, else
  // its right.
  const std::string from = text.substr(0, first);
  return where + ": no neuron named " +
         quoted(findNeuron(net, from) < 0 ? from : text.substr(first + 1));
}

// change.neuron must be set before the call, because the intrinsic fields are looked up in that
// neuron's block.
std::string readField(const std::string& where, const Network& net, const std::string& name,
                      const std::string& value, Change& change) {
  for (const MembraneField& f : kMembraneFields) {
    if (name != f.name) continue;
    change.field.neuronReal = f.field;
    return readUnitReal(where, value, f.exponent, change.real);
  }
  for (const NeuronReal& f : kOtherReals) {
    if (name != f.name) continue;
    change.field.neuronReal = f.field;
    return readUnitReal(where, value, f.exponent, change.real);
  }
  if (name == "sensory") {
    change.field.sensoryCode = true;
    // A known word gives its index as the code. Otherwise a whole number in the int16_t range is
    // taken as the code itself: "3" passes, "2.5" does not.
    for (size_t i = 0; i < std::size(kSensoryWords); ++i) {
      if (value == kSensoryWords[i]) {
        change.code = int16_t(i);
        return "";
      }
    }
    double code = 0.0;
    if (readReal(where, value, code).empty() && code == std::trunc(code) && code >= INT16_MIN &&
        code <= INT16_MAX) {
      change.code = int16_t(code);
      return "";
    }
    return where + ": unknown sensory function " + quoted(value);
  }
  for (const IntrinsicField& f : kIntrinsicFields) {
    if (name != f.name || f.slot == 8 || f.slot == 9) continue;
    const int16_t block = net.neurons[change.neuron].intrinsic;
    // Compared as unsigned, a negative link also lies beyond the count, so it is refused before it
    // can be used as an index.
    if (static_cast<uint16_t>(block) >= static_cast<uint16_t>(net.intrinsicCount)) {
      return where + ": neuron " + quoted(nameView(net.neurons[change.neuron].name)) +
             " has no intrinsic current";
    }
    if (std::string refusal = intrinsicFieldRefusal(f, net.intrinsics[block].isRandom);
        !refusal.empty()) {
      return where + ": " + refusal;
    }
    change.field.intrinsicSlot = f.slot;
    return readUnitReal(where, value, f.exponent, change.real);
  }
  return where + ": unknown field " + quoted(name) + " (fields: " + fieldList() + ")";
}

std::string readSet(const std::string& where, const Network& net, const std::string& text,
                    Change& change) {
  std::string target, value;
  // The value is split off first so that a '.' in it is not taken for the one before the field:
  // "A.B.motorParam=0.5" gives A.B, motorParam and 0.5. Without '=' the target stays empty and the
  // text is refused.
  const bool split = splitValue(text, target, value);
  const size_t dot = target.rfind('.');
  if (!split || dot == std::string::npos) {
    return where + ": " + quoted(text) + " is not NEURON.FIELD=VALUE";
  }
  const std::string neuron = target.substr(0, dot);
  const std::string field = target.substr(dot + 1);
  if (std::string error = findNamed(where, net, neuron, change.neuron); !error.empty()) {
    return error;
  }
  return readField(where, net, field, value, change);
}

// The amount stays a double in the unit typed, unlike the scaled float of readUnitReal. form is
// the pattern shown when the '=' is missing.
std::string readNamedAmount(const std::string& where, const Network& net, const std::string& text,
                            const char* form, Change& change, double& amount) {
  std::string name, value;
  if (!splitValue(text, name, value)) return where + ": " + quoted(text) + " is not " + form;
  if (std::string error = findNamed(where, net, name, change.neuron); !error.empty()) {
    return error;
  }
  return readReal(where, value, amount);
}

}  // namespace

int16_t legOfName(const std::string& name) {
  for (int i = 0; i < kLegCount; ++i) {
    if (name == kLegNames[i]) return int16_t(i);
  }
  return -1;
}

const char* optionOf(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::set:
      return "--set";
    case ChangeKind::weight:
      return "--weight";
    case ChangeKind::cut:
      return "--cut";
    case ChangeKind::pulse:
      return "--iext";
    case ChangeKind::clamp:
      return "--clamp";
    case ChangeKind::lesion:
      return "--lesion";
    case ChangeKind::lift:
      return "--lift";
  }
  return "";
}

std::string readChange(ChangeKind kind, const std::string& where, const std::string& text,
                       const Network& net, int64_t runTicks, Change& change) {
  // Starting from the defaults leaves -1, 0 or null in the members that this kind does not use.
  change = Change{};
  change.kind = kind;
  change.option = where;
  std::string body = text;
  // A pulse must name its window; the other kinds act for the whole run without one.
  const bool windowRequired = kind == ChangeKind::pulse;
  if (std::string error = takeWindow(where, body, runTicks, change.window, windowRequired);
      !error.empty()) {
    return error;
  }
  switch (kind) {
    case ChangeKind::set:
      return readSet(where, net, body, change);
    case ChangeKind::weight: {
      std::string connection, value;
      if (!splitValue(body, connection, value)) {
        return where + ": " + quoted(body) + " is not FROM>TO=NA";
      }
      if (std::string error = readConnection(where, net, connection, change); !error.empty()) {
        return error;
      }
      // Typed in nanoamperes, stored in amperes: 2 becomes 2e-9.
      return readUnitReal(where, value, kNano, change.real);
    }
    case ChangeKind::cut:
      return readConnection(where, net, body, change);
    case ChangeKind::pulse:
      return readNamedAmount(where, net, body, "NAME=NA@T0-T1", change, change.amount);
    case ChangeKind::clamp: {
      double millivolts = 0.0;
      std::string error = readNamedAmount(where, net, body, "NEURON=MV", change, millivolts);
      // Millivolts to volts: -50 becomes -0.05. On a refusal the amount has no meaning.
      change.amount = millivolts / 1000.0;
      return error;
    }
    case ChangeKind::lesion:
      return findNamed(where, net, body, change.neuron);
    case ChangeKind::lift:
      // The name must match exactly, so "l1" is refused.
      change.leg = legOfName(body);
      if (change.leg < 0) return where + ": no leg named " + quoted(body) + " (legs: L1 .. R3)";
      return "";
  }
  return "";
}

}  // namespace bug::experiments
