/*
 * Turns a Network into its text form: a header line, one block per neuron, then the intrinsic
 * blocks and connection chains that no neuron reaches. networkToText first has textOrder walk the
 * links, which fixes the sequence of the records and throws std::runtime_error for a network the
 * text cannot express. explicitPositions then picks the records that must state their table index.
 * The writing functions append to one string and have to emit records in the very sequence
 * textOrder used, because the marks hold for that sequence alone.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "simulator/files/network_fields.h"
#include "simulator/files/network_text.h"
#include "simulator/files/real_text.h"
#include "simulator/files/source_lines.h"

namespace bug {

using namespace network_fields;

namespace {

// The layout of the text: every intrinsic and connection record in the order
// the text shows it.
struct TextOrder {
  // Blocks owned by a neuron, in neuron order; a neuron without one adds no entry.
  std::vector<int> intrinsics;          // record indices, text order
  std::vector<std::vector<int>> lists;  // per neuron, its connection records
  // In ascending index order; they follow the owned blocks in the text.
  std::vector<int> unreachedIntrinsics;
  std::vector<std::vector<int>> chains;         // unreached connection chains
  // Both are indexed by record, not by place in the text.
  std::vector<bool> intrinsicAt, connectionAt;  // which records carry "@N"
};

// Marks the records whose position the text must state: the fewest, found by
// fixing one mismatch at a time, so that the compile rule (explicit positions
// first, the others the lowest free ones in text order) gives back the table.
std::vector<bool> explicitPositions(const std::vector<int>& order) {
  // order must hold each index from 0 to size - 1 exactly once. For {2, 0, 1} the first pass
  // expects 0, finds 2 and marks it; the second pass sets 2 aside and finds 0 and 1 where they
  // belong, so one mark is enough.
  std::vector<bool> marked(order.size(), false);
  // Each unstable pass adds one mark and a fully marked order is stable, so the loop ends after at
  // most size + 1 passes.
  for (;;) {
    // Marked records claim their index before any unmarked one is placed, even when they come
    // later in the text.
    std::vector<bool> taken(order.size(), false);
    for (size_t i = 0; i < order.size(); ++i)
      if (marked[i]) taken[size_t(order[i])] = true;
    // Moves forward only. As order is a permutation, a free index remains for every unmarked
    // record, which keeps the scan inside taken.
    size_t free = 0;
    bool stable = true;
    for (size_t i = 0; i < order.size() && stable; ++i) {
      if (marked[i]) continue;
      while (taken[free]) ++free;
      if (size_t(order[i]) != free) {
        // A new mark changes which indices are free for the records before it too, so placement
        // starts again from the top.
        marked[i] = true;
        stable = false;
      }
      taken[free] = true;
    }
    if (stable) return marked;
  }
}

// Follows the neurons' links first and then gathers what is left, so each record lands in exactly
// one list or an exception ends the walk. Links are used directly as indices: they must be kNoLink
// or lie below the counts, as getLink ensures for a decoded file.
TextOrder textOrder(const Network& network) {
  TextOrder order;
  const size_t blocks = size_t(network.intrinsicCount);
  const size_t records = size_t(network.connectionCount);
  std::vector<int> blockOwner(blocks, -1);
  std::vector<bool> visited(records, false);
  for (int i = 0; i < network.neuronCount; ++i) {
    const Neuron& n = network.neurons[size_t(i)];
    if (n.name[0] == '\0')
      throw std::runtime_error("neuron slot " + std::to_string(i) + " has no name");
    if (n.intrinsic != bug::kNoLink) {
      const size_t b = size_t(n.intrinsic);
      if (blockOwner[b] >= 0)
        throw std::runtime_error("intrinsic block " + std::to_string(b) +
                                 " is shared by two neurons; the text form gives each its own");
      blockOwner[b] = i;
      order.intrinsics.push_back(int(b));
    }
    std::vector<int> list;
    for (int16_t c = n.connections; c != bug::kNoLink; c = network.connectionPool[size_t(c)].next) {
      // Checked before the record is followed, so a ring cannot loop forever: with 4 -> 7 -> 4 the
      // second visit to 4 throws.
      if (visited[size_t(c)])
        throw std::runtime_error("connection record " + std::to_string(c) +
                                 " is reached twice (a shared or circular list)");
      visited[size_t(c)] = true;
      list.push_back(c);
    }
    // Pushed even when empty, so that lists[i] stays the list of neuron i.
    order.lists.push_back(list);
  }
  for (size_t b = 0; b < blocks; ++b)
    if (blockOwner[b] < 0) order.unreachedIntrinsics.push_back(int(b));
  // Unreached chains start at the unreached records that no other record
  // points to; whatever is left after them lies on a cycle.
  std::vector<bool> pointedTo(records, false);
  // After this pass an unreached record has at most one predecessor, and none leads into a
  // neuron's list. If 3 and 4 both point to 5, the throw comes at 4.
  for (size_t c = 0; c < records; ++c) {
    const int16_t next = network.connectionPool[c].next;
    if (!visited[c] && next != bug::kNoLink) {
      if (visited[size_t(next)] || pointedTo[size_t(next)])
        throw std::runtime_error("connection record " + std::to_string(next) +
                                 " is reached twice (a shared or circular list)");
      pointedTo[size_t(next)] = true;
    }
  }
  // A head has no predecessor, so its chain cannot meet another chain or return to itself, and the
  // walk needs no check for repeats.
  for (size_t head = 0; head < records; ++head) {
    if (visited[head] || pointedTo[head]) continue;
    std::vector<int> chain;
    for (int16_t c = int16_t(head); c != bug::kNoLink; c = network.connectionPool[size_t(c)].next) {
      visited[size_t(c)] = true;
      chain.push_back(c);
    }
    order.chains.push_back(chain);
  }
  // In a ring such as 5 -> 6 -> 5 both records are pointed to, so neither was taken as a head and
  // both are still unvisited here.
  for (size_t c = 0; c < records; ++c)
    if (!visited[c])
      throw std::runtime_error("connection record " + std::to_string(c) +
                               " lies on a circular list");
  // The concatenation must match the output of networkToText: owned blocks by neuron, then
  // unreached ones. A different sequence there would make the marks wrong.
  std::vector<int> all = order.intrinsics;
  all.insert(all.end(), order.unreachedIntrinsics.begin(), order.unreachedIntrinsics.end());
  order.intrinsicAt.assign(blocks, false);
  const std::vector<bool> blockMarks = explicitPositions(all);
  // The marks come back by place in the text and are stored by record index, which is what the
  // writers look up.
  for (size_t i = 0; i < all.size(); ++i) order.intrinsicAt[size_t(all[i])] = blockMarks[i];
  all.clear();
  for (const auto& list : order.lists) all.insert(all.end(), list.begin(), list.end());
  for (const auto& chain : order.chains) all.insert(all.end(), chain.begin(), chain.end());
  order.connectionAt.assign(records, false);
  const std::vector<bool> connectionMarks = explicitPositions(all);
  for (size_t i = 0; i < all.size(); ++i) order.connectionAt[size_t(all[i])] = connectionMarks[i];
  return order;
}

std::string position(bool shown, int index) {
  return shown ? " @" + std::to_string(index) : "";
}

// A line "NAME VALUE UNIT" (no unit word for a plain number).
void fieldLine(std::string& out, const std::string& indent, const char* name, float value,
               int exponent, const char* unit) {
  out += indent + name + " " + formatReal(value, exponent) + (*unit ? " " : "") + unit + "\n";
}

// The same stored fields get other names and units depending on isRandom: lowParam1 is a threshold
// in mV for 0 and low-min in ms for 1. head brings its own indentation or blank line; indent
// applies to the field lines below it.
void writeIntrinsic(std::string& out, const IntrinsicCurrent& b, const std::string& head,
                    const std::string& at, const std::string& indent) {
  out += head + " " +
         (b.isRandom == 0   ? std::string("non-random")
          : b.isRandom == 1 ? std::string("random")
                            : "mode " + std::to_string(b.isRandom)) +
         at + "\n";
  auto field = [&](const char* name, float value, int exponent, const char* unit) {
    fieldLine(out, indent, name, value, exponent, unit);
  };
  // For a field that normally stays zero: it is written only when it holds something, so an
  // unusual value still shows up in the text.
  auto spare = [&](const char* name, float value, int exponent, const char* unit) {
    if (!isZero(value)) field(name, value, exponent, unit);
  };
  if (b.isRandom == 0) {
    field("LIC", b.LIC, kNano, "nA");
    field("threshold", b.lowParam1, kMilli, "mV");
    field("base", b.lowParam2, kMilli, "ms");
    field("multiplier", b.lowParam3, kOne, "ms/mV");
    field("HIC", b.HIC, kNano, "nA");
    field("duration", b.highParam1, kMilli, "ms");
    spare("highParam2", b.highParam2, kMilli, "ms");
  } else if (b.isRandom == 1) {
    field("LIC", b.LIC, kNano, "nA");
    field("low-min", b.lowParam1, kMilli, "ms");
    field("low-max", b.lowParam2, kMilli, "ms");
    spare("lowParam3", b.lowParam3, kOne, "ms/mV");
    field("HIC", b.HIC, kNano, "nA");
    field("high-min", b.highParam1, kMilli, "ms");
    field("high-max", b.highParam2, kMilli, "ms");
  } else {
    // With an unknown mode the parameters have no known meaning, so all are written under their
    // field names, zeros included. They have no unit word but are still scaled by their exponents.
    field("LIC", b.LIC, kNano, "nA");
    field("lowParam1", b.lowParam1, kMilli, "");
    field("lowParam2", b.lowParam2, kMilli, "");
    field("lowParam3", b.lowParam3, kOne, "");
    field("HIC", b.HIC, kNano, "nA");
    field("highParam1", b.highParam1, kMilli, "");
    field("highParam2", b.highParam2, kMilli, "");
  }
  if (b.inHigh != 0) out += indent + "inHigh " + std::to_string(b.inHigh) + "\n";
  spare("timer", b.timer, kMilli, "ms");
  spare("phaseDuration", b.phaseDuration, kMilli, "ms");
}

void writeConnection(std::string& out, const Network& network, const Connection& c,
                     const std::string& indent, bool at, int index) {
  out += indent + "from " + formatName(nameOf(c.senderName)) + " " + formatReal(c.current, kNano) +
         " nA";
  // Scans the whole array, so a nonzero byte after the name's terminator also counts as data.
  const bool compoundData =
      !isZero(c.compoundCurrent) || std::any_of(c.compoundName, c.compoundName + bug::kNameSize,
                                                [](char ch) { return ch != '\0'; });
  const std::string compound =
      formatName(nameOf(c.compoundName)) + " " + formatReal(c.compoundCurrent, kNano) + " nA";
  // Gated and modulated connections always show their compound, an unknown type appears as its
  // number, and a direct connection mentions a compound only if it carries data for one.
  if (c.type == bug::kGated) {
    out += " gated " + compound;
  } else if (c.type == bug::kModulated) {
    out += " modulated " + compound;
  } else if (c.type != bug::kDirect) {
    out += " type " + std::to_string(c.type) + " compound " + compound;
  } else if (compoundData) {
    out += " compound " + compound;
  }
  if (c.state != 0) out += " state " + std::to_string(c.state);
  // An index equal to the default worked out from the network is left out; only a deviating one
  // needs to be stated.
  if (c.senderIndex != defaultSenderIndex(network, c))
    out += " senderIndex " + std::to_string(c.senderIndex);
  if (c.compoundIndex != defaultCompoundIndex(network, c))
    out += " compoundIndex " + std::to_string(c.compoundIndex);
  out += position(at, index) + "\n";
}

}  // namespace

std::string networkToText(const Network& network) {
  // Has to come first: it rejects unnamed neurons and shared or circular links before any text is
  // built, so the loops below can follow its lists without checks.
  const TextOrder order = textOrder(network);
  std::string out = "network\n";
  for (int i = 0; i < network.neuronCount; ++i) {
    const Neuron& n = network.neurons[size_t(i)];
    out += "\nneuron " + formatName(nameOf(n.name)) + "\n";
    for (const MembraneField& f : kMembraneFields)
      fieldLine(out, "  ", f.name, n.*f.field, f.exponent, f.unit);
    // The line is dropped only if all three values are zero; a parameter left behind with function
    // 0 still appears.
    if (n.sensoryFunction != 0 || !isZero(n.sensoryParam1) || !isZero(n.sensoryParam2)) {
      out += "  sensory " + codeWord(kSensoryWords, n.sensoryFunction) + " " +
             formatReal(n.sensoryParam1, kNano) + " nA";
      // Odor strength shows its second parameter even at zero; other functions show it only when
      // it is nonzero.
      if (n.sensoryFunction == bug::kOdorStrength || !isZero(n.sensoryParam2))
        out += " " + formatReal(n.sensoryParam2, kNano) + " nA";
      out += "\n";
    }
    if (n.motorType != 0 || n.motorSubtype != 0 || !isZero(n.motorParam)) {
      // The subtype's words depend on the motor type; for types other than force and state it
      // stays a plain number.
      std::string subtype = std::to_string(n.motorSubtype);
      if (n.motorType == bug::kMotorForce) subtype = codeWord(kForceWords, n.motorSubtype);
      if (n.motorType == bug::kMotorState) subtype = codeWord(kStateWords, n.motorSubtype);
      out += "  motor " + codeWord(kMotorWords, n.motorType) + " " + subtype + " " +
             formatReal(n.motorParam, kOne) + "\n";
    }
    if (n.intrinsic != bug::kNoLink)
      writeIntrinsic(out, network.intrinsics[size_t(n.intrinsic)], "  intrinsic",
                     position(order.intrinsicAt[size_t(n.intrinsic)], n.intrinsic), "    ");
    for (int c : order.lists[size_t(i)])
      writeConnection(out, network, network.connectionPool[size_t(c)], "  ",
                      order.connectionAt[size_t(c)], c);
  }
  for (int b : order.unreachedIntrinsics)
    writeIntrinsic(out, network.intrinsics[size_t(b)], "\nunreached intrinsic",
                   position(order.intrinsicAt[size_t(b)], b), "  ");
  for (const auto& chain : order.chains) {
    out += "\nunreached connections\n";
    for (int c : chain)
      writeConnection(out, network, network.connectionPool[size_t(c)], "  ",
                      order.connectionAt[size_t(c)], c);
  }
  return out;
}

}  // namespace bug
