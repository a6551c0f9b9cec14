/*
 * Writes a network as Graphviz text in two passes over the neurons. The first writes one node for
 * each distinct name and remembers it in a set; the second writes one edge per connection and
 * looks the sender up in that set. Senders without a node of their own get dashed nodes at the
 * end. Names are cut by nameText and then escaped the same way everywhere, which is what makes an
 * edge meet its node.
 */
#include "bugnet/network_dot.h"

#include <cstring>
#include <set>

namespace bugnet {
namespace {

constexpr const char* kSensoryRoles[] = {
    "",       "forward angle sensor", "backward angle sensor", "antenna contact", "odor",
    "energy", "mouth contact"};
constexpr const char* kForceRoles[] = {"forward swing force", "backward swing force",
                                       "lateral force"};

// Stops at a zero or after seven characters, whichever comes first, so a name that fills its field
// needs no terminator.
std::string nameText(const char* field) {
  return std::string(field, strnlen(field, 7));
}

// Text for inside a double-quoted Graphviz string.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Control characters are dropped. The cast keeps bytes from 128 up, which are negative where
    // char is signed.
    if (static_cast<unsigned char>(c) >= 32) out += c;
  }
  return out;
}

std::string quoted(const std::string& text) {
  return "\"" + escaped(text) + "\"";
}

// The breaks are a backslash and an n, which Graphviz turns into a new line. Append the result
// after escaped(name); passed through escaped, the backslash would be doubled and the label would
// show it.
std::string roleLines(const bug::Neuron& n) {
  std::string lines;
  if (n.sensoryFunction >= 1 && n.sensoryFunction <= 6)
    lines += std::string("\\n") + kSensoryRoles[n.sensoryFunction];
  if (n.motorType == bug::kMotorForce)
    lines += std::string("\\n") + kForceRoles[n.motorSubtype == 0   ? 0
                                              : n.motorSubtype == 2 ? 2
                                                                    : 1];
  else if (n.motorType != bug::kMotorNone)
    lines += n.motorSubtype == bug::kStateFoot ? "\\nfoot" : "\\nmouth";
  if (n.intrinsic != bug::kNoLink) lines += "\\npacemaker";
  return lines;
}

}  // namespace

std::string networkToDot(const bug::Network& network, const std::string& title) {
  std::string out = "digraph " + quoted(title) + " {\n";
  out += "  graph [rankdir=LR, fontname=\"Helvetica\", label=" + quoted(title) +
         ", labelloc=t, nodesep=0.25, ranksep=0.6];\n";
  out += "  node [fontname=\"Helvetica\", fontsize=11, style=filled, fillcolor=white];\n";
  out += "  edge [fontname=\"Helvetica\", fontsize=9];\n";
  std::set<std::string> named;
  for (int i = 0; i < network.neuronCount; ++i) {
    const bug::Neuron& n = network.neurons[size_t(i)];
    if (n.name[0] == '\0') continue;
    const std::string name = nameText(n.name);
    // Of several neurons with one name, the first sets the look of the node. The connections of
    // the others are still drawn, to that same node.
    if (!named.insert(name).second) continue;
    std::string shape = "ellipse", fill = "white";
    if (n.motorType != bug::kMotorNone) {
      shape = "box";
      fill = "#ffe0b0";
    } else if (n.sensoryFunction >= 1 && n.sensoryFunction <= 6) {
      shape = "invhouse";
      fill = "#c8e0ff";
    } else if (n.intrinsic != bug::kNoLink) {
      shape = "octagon";
      fill = "#e0ffc8";
    }
    // The shape is written without quotes, so this text becomes a further attribute: a motor
    // neuron with an intrinsic link gives shape=box, peripheries=2.
    if (n.intrinsic != bug::kNoLink && shape != "octagon") shape += ", peripheries=2";
    out += "  " + quoted(name) + " [shape=" + shape + ", fillcolor=" + quoted(fill) + ", label=\"" +
           escaped(name) + roleLines(n) + "\"];\n";
  }
  std::set<std::string> missing;
  for (int i = 0; i < network.neuronCount; ++i) {
    const bug::Neuron& n = network.neurons[size_t(i)];
    if (n.name[0] == '\0') continue;
    // The connections into a neuron form a list of indices through the shared pool, ended by
    // kNoLink.
    for (int16_t c = n.connections; c != bug::kNoLink; c = network.connectionPool[size_t(c)].next) {
      const bug::Connection& k = network.connectionPool[size_t(c)];
      const std::string sender = nameText(k.senderName);
      if (!named.count(sender)) missing.insert(sender);
      std::string attributes = k.current > 0   ? "color=\"#208020\", arrowhead=normal"
                               : k.current < 0 ? "color=\"#c02020\", arrowhead=tee"
                                               : "color=gray, arrowhead=odot";
      if (k.type == bug::kGated)
        attributes += ", style=dashed, label=" + quoted("gated by " + nameText(k.compoundName));
      else if (k.type >= bug::kModulated)
        attributes += ", style=dotted, label=" + quoted("modulated by " + nameText(k.compoundName));
      out += "  " + quoted(sender) + " -> " + quoted(nameText(n.name)) + " [" + attributes + "];\n";
    }
  }
  for (const std::string& name : missing)
    out += "  " + quoted(name) + " [style=dashed, label=\"" + escaped(name) + "\\n(missing)\"];\n";
  return out + "}\n";
}

}  // namespace bugnet
