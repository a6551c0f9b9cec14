/*
 * Parses the text of a network into its record tables in two phases. The first goes line by line,
 * collecting neurons, intrinsic blocks and connection lists in growing vectors, while a context
 * variable tells which of them the next line belongs to. The second phase gives every block and
 * connection a table position, copies the records there, and turns list membership into links
 * between positions. Both phases depend on one shared order: what neurons own comes first, in
 * neuron order, then the unreached records. Syntax and limit errors throw SourceError; names
 * without a neuron are reported through a list instead.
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
#include "simulator/network/linking.h"

namespace bug {

using namespace network_fields;

namespace {

// An intrinsic block as parsed, before its table position is known. The seen flags are indexed by
// the slot numbers of kIntrinsicFields, with kInHighSlot for inHigh.
struct PlacedIntrinsic {
  IntrinsicCurrent record{};
  int at = -1;  // explicit position, -1 for none
  int line = 0;
  std::vector<bool> seen = std::vector<bool>(11, false);
};

struct PlacedConnection {
  Connection record{};
  int at = -1;
  int line = 0;
  // Optional, so that a stated index of 0 differs from one left out, which is worked out from the
  // name at the end.
  std::optional<int16_t> senderIndex, compoundIndex;
};

// A neuron with its connections still held as its own list. It names its block by index because
// the vector of blocks keeps growing during parsing, which can move its elements. The seen flags 0
// to 4 stand for the membrane fields, 5 for sensory, 6 for motor and 7 for intrinsic.
struct PlacedNeuron {
  Neuron record{};
  int line = 0;
  int intrinsic = -1;  // index into the parsed blocks
  std::vector<PlacedConnection> list;
  std::vector<bool> seen = std::vector<bool>(8, false);
};

// Takes an optional "@N" word: anything else is left unread and gives -1. The limit here is the
// table's capacity; assignPositions later applies the tighter bound of how many records the source
// really has.
int takePosition(WordReader& reader, int limit) {
  if (reader.done() || reader.peek().quoted || !reader.peek().text.starts_with('@')) return -1;
  const std::string text = reader.takeText("position").substr(1);
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole rest of the word must be a number, so "@", "@5x" and "@-1" are all refused.
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value >= limit)
    reader.fail("position \"@" + text + "\" is not a record number from 0 to " +
                std::to_string(limit - 1));
  return value;
}

// Reads the rest of a block's first line, for a neuron's own block and an unreached one alike. The
// mode has to be known before any field line, because it decides which field names are accepted
// and which unit they take.
PlacedIntrinsic parseIntrinsicHead(WordReader& reader) {
  PlacedIntrinsic block;
  block.line = reader.line.number;
  const Word& mode = reader.take("intrinsic mode (non-random or random)");
  if (!mode.quoted && mode.text == "non-random") {
    block.record.isRandom = 0;
  } else if (!mode.quoted && mode.text == "random") {
    block.record.isRandom = 1;
  } else if (!mode.quoted && mode.text == "mode") {
    block.record.isRandom = int16_t(reader.takeInt("mode", INT16_MIN, INT16_MAX));
  } else {
    reader.fail("intrinsic mode must be non-random or random, not \"" + mode.text + "\"");
  }
  block.at = takePosition(reader, bug::kMaxIntrinsics);
  reader.expectEnd();
  return block;
}

void expectUnit(WordReader& reader, const char* unit) {
  if (*unit) reader.expect(unit);
}

// One field line of an intrinsic block; false when the keyword is not one.
bool parseIntrinsicField(WordReader& reader, PlacedIntrinsic& block) {
  // The keyword is looked at without being consumed, so that on false the caller can try the same
  // line as something else.
  const Word& key = reader.peek();
  if (key.quoted) return false;
  if (key.text == "inHigh") {
    reader.next++;
    if (block.seen[kInHighSlot]) reader.fail("inHigh given twice");
    block.seen[kInHighSlot] = true;
    block.record.inHigh = int16_t(reader.takeInt("inHigh", INT16_MIN, INT16_MAX));
    reader.expectEnd();
    return true;
  }
  IntrinsicCurrent& b = block.record;
  for (const IntrinsicField& f : kIntrinsicFields) {
    if (key.text != f.name) continue;
    reader.next++;
    // The field must suit the block's mode: "threshold" in a random block is refused as a field of
    // non-random blocks.
    if (const std::string refusal = intrinsicFieldRefusal(f, b.isRandom); !refusal.empty())
      reader.fail(refusal);
    if (block.seen[size_t(f.slot)]) reader.fail(std::string(f.name) + " given twice");
    block.seen[size_t(f.slot)] = true;
    intrinsicField(b, f.slot) = reader.takeReal(f.exponent, f.name);
    expectUnit(reader, intrinsicFieldUnit(f, b.isRandom));
    reader.expectEnd();
    return true;
  }
  return false;
}

// Reads a connection line after "from": sender and current first, then options in any order. The
// three flags catch repeats across different spellings, so "gated" followed by "type" or by
// "compound" fails.
PlacedConnection parseConnection(WordReader& reader) {
  PlacedConnection placed;
  placed.line = reader.line.number;
  Connection& c = placed.record;
  setName(c.senderName, parseName(reader.take("sender name"), reader.line.number));
  c.current = reader.takeReal(kNano, "current");
  reader.expect("nA");
  bool typed = false, compound = false, stated = false;
  // Shared by "gated", "modulated" and "compound". The separate "compound" word lets a connection
  // with a numeric type, or with no stated type, carry a compound name as well.
  auto takeCompound = [&] {
    if (compound) reader.fail("compound neuron given twice");
    compound = true;
    setName(c.compoundName, parseName(reader.take("compound neuron name"), reader.line.number));
    c.compoundCurrent = reader.takeReal(kNano, "compound current");
    reader.expect("nA");
  };
  while (!reader.done()) {
    // A position closes the line; options after it are refused.
    if (!reader.peek().quoted && reader.peek().text.starts_with('@')) {
      placed.at = takePosition(reader, bug::kMaxConnections);
      reader.expectEnd();
      break;
    }
    const std::string key = reader.takeText("");
    if (key == "gated" || key == "modulated" || key == "type") {
      if (typed) reader.fail("connection type given twice");
      typed = true;
      if (key == "type") {
        c.type = int16_t(reader.takeInt("type", INT16_MIN, INT16_MAX));
        continue;
      }
      c.type = key == "gated" ? bug::kGated : bug::kModulated;
      takeCompound();
    } else if (key == "compound") {
      takeCompound();
    } else if (key == "state") {
      if (stated) reader.fail("state given twice");
      stated = true;
      // A second senderIndex or compoundIndex fails the test on its own branch and ends up as an
      // unexpected word.
      c.state = int16_t(reader.takeInt("state", INT16_MIN, INT16_MAX));
    } else if (key == "senderIndex" && !placed.senderIndex) {
      placed.senderIndex = int16_t(reader.takeInt("senderIndex", INT16_MIN, INT16_MAX));
    } else if (key == "compoundIndex" && !placed.compoundIndex) {
      placed.compoundIndex = int16_t(reader.takeInt("compoundIndex", INT16_MIN, INT16_MAX));
    } else {
      reader.fail("unexpected \"" + key + "\" in a connection");
    }
  }
  return placed;
}

// Gives every record without a stated position the lowest free one, in text
// order, after the stated ones; checks that no position is used twice.
template <typename Placed>
std::vector<int> assignPositions(const std::vector<Placed*>& records, const char* what) {
  // The result is a permutation of 0 to n-1, so the table has no gaps. For three records where the
  // second states @0, the first pass gives it 0, and the second pass gives the first record 1 and
  // the third 2.
  std::vector<int> positions(records.size(), -1);
  std::vector<int> owner(records.size(), -1);
  for (size_t i = 0; i < records.size(); ++i) {
    const int at = records[i]->at;
    if (at < 0) continue;
    if (size_t(at) >= records.size())
      throw SourceError(records[i]->line, std::string("position @") + std::to_string(at) +
                                              " is beyond the " + std::to_string(records.size()) +
                                              " " + what);
    if (owner[size_t(at)] >= 0)
      throw SourceError(records[i]->line,
                        std::string("position @") + std::to_string(at) + " is used twice");
    owner[size_t(at)] = int(i);
    positions[i] = at;
  }
  // The search for a free place need not go back, as everything below it is taken. It cannot run
  // off the end either, because there are as many places as records.
  size_t free = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (positions[i] >= 0) continue;
    while (owner[free] >= 0) ++free;
    owner[free] = int(i);
    positions[i] = int(free);
  }
  return positions;
}

// Every connection whose sender (or compound neuron) no neuron of the built
// network is named after, in the order of the text.
void findUnknownNames(const Network& network, const std::vector<PlacedNeuron>& neurons,
                      std::vector<UnknownNeuron>& unknown) {
  for (const PlacedNeuron& neuron : neurons) {
    for (const PlacedConnection& c : neuron.list) {
      // One connection can add two entries, the sender before the compound neuron. The compound
      // name of a direct connection is not looked up. Unreached chains are not passed in, so their
      // names go unreported.
      const Connection& r = c.record;
      if (findNeuron(network, nameView(r.senderName)) < 0)
        unknown.push_back({c.line, nameText(r.senderName)});
      if (r.type != bug::kDirect && findNeuron(network, nameView(r.compoundName)) < 0)
        unknown.push_back({c.line, nameText(r.compoundName), true});
    }
  }
}

}  // namespace

Network networkFromText(std::string_view source) {
  // Unknown names are dropped here without an error; callers who want to know of them use the
  // other overload.
  std::vector<UnknownNeuron> ignored;
  return networkFromText(source, ignored);
}

Network networkFromText(std::string_view source, std::vector<UnknownNeuron>& unknown) {
  const std::vector<SourceLine> lines = splitSource(source);
  if (lines.empty() || lines[0].words.size() != 1 || lines[0].words[0].text != "network")
    throw SourceError(lines.empty() ? 1 : lines[0].number,
                      "a network source starts with the line \"network\"");
  std::vector<PlacedNeuron> neurons;
  std::vector<PlacedIntrinsic> blocks;
  std::vector<std::vector<PlacedConnection>> chains;
  // Says where the next line belongs: neuronBlock is the intrinsic block of the latest neuron,
  // block an unreached one, and chain an unreached connection list.
  enum class Context { none, neuron, neuronBlock, block, chain } context = Context::none;
  for (size_t l = 1; l < lines.size(); ++l) {
    WordReader reader{lines[l]};
    const Word& key = reader.peek();
    // Field lines are tried first and go to the newest block. A "from" line leaves the context
    // alone, so field lines may still follow it, whereas a membrane, sensory or motor line ends
    // the block.
    if ((context == Context::neuronBlock || context == Context::block) &&
        parseIntrinsicField(reader, blocks.back()))
      continue;
    // A quoted word keeps its quotes here and so cannot match a keyword.
    const std::string keyword = key.quoted ? "\"" + key.text + "\"" : key.text;
    reader.next++;
    if (keyword == "neuron") {
      if (neurons.size() == size_t(bug::kMaxNeurons))
        reader.fail("more than " + std::to_string(bug::kMaxNeurons) + " neurons");
      PlacedNeuron neuron;
      neuron.line = lines[l].number;
      const NameBytes name = parseName(reader.take("neuron name"), lines[l].number);
      if (name[0] == '\0') reader.fail("a neuron needs a name");
      setName(neuron.record.name, name);
      // Both links stay empty until the second phase, when table positions exist.
      neuron.record.intrinsic = bug::kNoLink;
      neuron.record.connections = bug::kNoLink;
      reader.expectEnd();
      neurons.push_back(neuron);
      context = Context::neuron;
      continue;
    }
    if (keyword == "unreached") {
      const std::string what = reader.takeText("\"intrinsic\" or \"connections\"");
      if (what == "intrinsic") {
        blocks.push_back(parseIntrinsicHead(reader));
        context = Context::block;
      } else if (what == "connections") {
        // The connections follow on "from" lines of their own.
        reader.expectEnd();
        chains.emplace_back();
        context = Context::chain;
      } else {
        reader.fail("\"unreached\" is followed by \"intrinsic\" or \"connections\"");
      }
      continue;
    }
    if (keyword == "from") {
      if (context == Context::chain) {
        chains.back().push_back(parseConnection(reader));
      } else if (context == Context::neuron || context == Context::neuronBlock) {
        neurons.back().list.push_back(parseConnection(reader));
      } else {
        reader.fail("a connection belongs to a neuron or to an unreached chain");
      }
      continue;
    }
    if (context != Context::neuron && context != Context::neuronBlock)
      reader.fail("\"" + keyword + "\" outside a neuron block");
    PlacedNeuron& neuron = neurons.back();
    Neuron& n = neuron.record;
    // Refuses a repeated property of the current neuron.
    auto once = [&](size_t slot) {
      if (neuron.seen[slot]) reader.fail(keyword + " given twice");
      neuron.seen[slot] = true;
    };
    bool done = false;
    for (size_t m = 0; m < std::size(kMembraneFields); ++m) {
      const MembraneField& field = kMembraneFields[m];
      if (keyword != field.name) continue;
      once(m);
      // The text holds the value in the editor's unit and the record holds it unscaled: 20 nF is
      // stored as 20e-9, and a Gain of 0.5 /mV as 500.
      n.*field.field = reader.takeReal(field.exponent, field.name);
      expectUnit(reader, field.unit);
      reader.expectEnd();
      done = true;
    }
    if (done) {
      context = Context::neuron;
      continue;
    }
    if (keyword == "sensory") {
      once(5);
      n.sensoryFunction = wordCode(kSensoryWords, reader, "sensory function");
      n.sensoryParam1 = reader.takeReal(kNano, "sensory parameter 1");
      reader.expect("nA");
      // The second parameter may be left out and then keeps its initial value.
      if (!reader.done()) {
        n.sensoryParam2 = reader.takeReal(kNano, "sensory parameter 2");
        reader.expect("nA");
      }
      reader.expectEnd();
    } else if (keyword == "motor") {
      once(6);
      n.motorType = wordCode(kMotorWords, reader, "motor type");
      // The type is read first because it selects the word table for the subtype. "none" has no
      // such table, so its subtype is a plain integer.
      if (n.motorType == bug::kMotorForce) {
        n.motorSubtype = wordCode(kForceWords, reader, "force type");
      } else if (n.motorType == bug::kMotorState) {
        n.motorSubtype = wordCode(kStateWords, reader, "state type");
      } else {
        n.motorSubtype = int16_t(reader.takeInt("motor subtype", INT16_MIN, INT16_MAX));
      }
      n.motorParam = reader.takeReal(kOne, "motor parameter");
      reader.expectEnd();
    } else if (keyword == "intrinsic") {
      once(7);
      if (blocks.size() == size_t(bug::kMaxIntrinsics))
        reader.fail("more than " + std::to_string(bug::kMaxIntrinsics) + " intrinsic blocks");
      blocks.push_back(parseIntrinsicHead(reader));
      // The new block is the last element at this moment, which gives the neuron its index.
      neuron.intrinsic = int(blocks.size() - 1);
      context = Context::neuronBlock;
      continue;
    } else {
      reader.fail("unknown keyword \"" + keyword + "\"");
    }
    context = Context::neuron;
  }

  // Table positions.
  std::vector<PlacedIntrinsic*> blockOrder;
  // Owned blocks come first, in neuron order. The linking below walks the neurons the same way and
  // relies on this. The pointers stay valid because blocks and lists no longer grow from here on.
  for (PlacedNeuron& neuron : neurons)
    if (neuron.intrinsic >= 0) blockOrder.push_back(&blocks[size_t(neuron.intrinsic)]);
  // The blocks that no neuron claims follow in the order of the text.
  for (size_t b = 0; b < blocks.size(); ++b) {
    const bool owned = std::any_of(neurons.begin(), neurons.end(),
                                   [&](const PlacedNeuron& n) { return n.intrinsic == int(b); });
    if (!owned) blockOrder.push_back(&blocks[b]);
  }
  // Needed besides the check during parsing, which runs at a neuron's "intrinsic" line and not at
  // unreached blocks.
  if (blockOrder.size() > size_t(bug::kMaxIntrinsics))
    throw SourceError(blockOrder.back()->line, "more than 50 intrinsic blocks");
  std::vector<PlacedConnection*> connectionOrder;
  for (PlacedNeuron& neuron : neurons)
    for (PlacedConnection& c : neuron.list) connectionOrder.push_back(&c);
  for (auto& chain : chains)
    for (PlacedConnection& c : chain) connectionOrder.push_back(&c);
  if (connectionOrder.size() > size_t(bug::kMaxConnections))
    throw SourceError(connectionOrder[size_t(bug::kMaxConnections)]->line,
                      "more than 400 connections");
  const std::vector<int> blockAt = assignPositions(blockOrder, "intrinsic blocks");
  const std::vector<int> connectionAt = assignPositions(connectionOrder, "connections");

  Network network;
  // The limits checked above come before these narrowing casts.
  network.neuronCount = int16_t(neurons.size());
  network.intrinsicCount = int16_t(blockOrder.size());
  network.connectionCount = int16_t(connectionOrder.size());
  for (size_t b = 0; b < blockOrder.size(); ++b)
    network.intrinsics[size_t(blockAt[b])] = blockOrder[b]->record;
  for (size_t i = 0; i < neurons.size(); ++i) network.neurons[i] = neurons[i].record;
  size_t nextBlock = 0, nextConnection = 0;
  // Copies a list into the pool and chains its records, returning the position of the first, or
  // kNoLink for an empty list. Positions 2 and 0 give head 2, with record 2 pointing to 0 and
  // record 0 ending the list. nextConnection runs on across calls, so the lists must be passed in
  // the order that filled connectionOrder.
  auto link = [&](std::vector<PlacedConnection>& list) -> int16_t {
    int16_t head = bug::kNoLink;
    Connection* previous = nullptr;
    for (size_t k = 0; k < list.size(); ++k) {
      const int16_t at = int16_t(connectionAt[nextConnection++]);
      Connection& c = network.connectionPool[size_t(at)];
      c = list[k].record;
      c.next = bug::kNoLink;
      if (previous)
        previous->next = at;
      else
        head = at;
      previous = &c;
    }
    return head;
  };
  for (size_t i = 0; i < neurons.size(); ++i) {
    // nextBlock moves on just for neurons that have a block, matching how blockOrder was filled.
    if (neurons[i].intrinsic >= 0) network.neurons[i].intrinsic = int16_t(blockAt[nextBlock++]);
    network.neurons[i].connections = link(neurons[i].list);
  }
  // The returned head is dropped, since no neuron refers to these chains; their records still get
  // linked to one another.
  for (auto& chain : chains) link(chain);
  // Run-time indices: as stated, else what the linking step would fill in.
  for (size_t k = 0; k < connectionOrder.size(); ++k) {
    // Runs after the neurons are in place, because the defaults search their names. A name without
    // a match gives 0, which is also a valid slot, so the index alone cannot show that the name is
    // unknown; findUnknownNames reports that separately.
    Connection& c = network.connectionPool[size_t(connectionAt[k])];
    c.senderIndex = connectionOrder[k]->senderIndex.value_or(defaultSenderIndex(network, c));
    c.compoundIndex = connectionOrder[k]->compoundIndex.value_or(defaultCompoundIndex(network, c));
  }
  findUnknownNames(network, neurons, unknown);
  return network;
}

}  // namespace bug
