/*
 * Writes an environment as lines of keywords and values, and parses such lines back. The writer
 * keeps leftover values in slots beyond the counts by marking them "unused", and the parser
 * rebuilds the counts from which lines carry that mark. Values that the text omits keep the
 * defaults of a fresh Environment, so the writer may drop zero graph fields. The parser works line
 * by line and stops at the first error by throwing.
 */
#include "simulator/files/environment_text.h"

#include <cstdint>
#include <cstring>

#include "simulator/files/real_text.h"
#include "simulator/files/source_lines.h"

namespace bug {
namespace {

// A word's position in its table is the stored code, so the order must match the kGraph and
// kVariable constants: "gait" is 2 and "I" is 2.
constexpr const char* kKindWords[] = {"none", "variable", "gait"};
constexpr const char* kVariableWords[] = {"V", "F", "I"};

// The limits handed to takeInt are those of int16_t, so that the cast has nothing to cut off.
int16_t takeInt16(WordReader& reader, const char* what) {
  return int16_t(reader.takeInt(what, INT16_MIN, INT16_MAX));
}

// Slots beyond the count are written up to the last one that holds anything.
template <typename Slot, size_t N>
int lastStored(const Slot (&slots)[N], int16_t count) {
  // Returns how many slots to write, not an index. With a count of 1 and data in slot 2 alone, the
  // result is 3: slot 1 is written too, as zeros, because the parser assigns slots by line order
  // and slot 2 would otherwise move down. The count must lie within 0 to N, since the scan starts
  // there.
  const Slot zero{};
  int last = count;
  for (int i = count; i < int(N); ++i)
    if (std::memcmp(&slots[i], &zero, sizeof(Slot)) != 0) last = i + 1;
  return last;
}

}  // namespace

std::string environmentToText(const Environment& environment) {
  const bug::World& w = environment.world;
  std::string out = "environment\n\n";
  out += "bug x " + formatReal(w.bug.x, 0) + " y " + formatReal(w.bug.y, 0) + " heading " +
         formatDegrees(w.bug.heading) + " deg\n";
  const int patches = lastStored(w.foodPatches, w.patchCount);
  for (int i = 0; i < patches; ++i) {
    const bug::FoodPatch& p = w.foodPatches[i];
    out += std::string(i >= w.patchCount ? "unused " : "") + "patch x " + std::to_string(p.x) +
           " y " + std::to_string(p.y) + " size " + std::to_string(p.size) + "\n";
  }
  const int blocks = lastStored(w.blocks, w.blockCount);
  for (int i = 0; i < blocks; ++i) {
    const bug::Block& b = w.blocks[i];
    out += std::string(i >= w.blockCount ? "unused " : "") + "block x " + std::to_string(b.x) +
           " y " + std::to_string(b.y) + "\n";
  }
  out += "\n";
  for (int g = 0; g < bug::kGraphSlots; ++g) {
    const bug::GraphSpec& s = environment.graphSpecs[g];
    NameBytes name;
    std::memcpy(name.data(), s.neuronName, name.size());
    // A variable graph gets its neuron, plot and scale even when they are zero. Other kinds get
    // them just where something is stored, so leftovers survive the round trip. The name test
    // covers the whole field, including bytes after a terminator.
    const bool variable = s.kind == bug::kGraphVariable;
    out += "graph " + std::to_string(g + 1) + " " + codeWord(kKindWords, s.kind);
    if (variable || name != NameBytes{}) out += " neuron " + formatName(name);
    if (variable || s.variable != 0) out += " plot " + codeWord(kVariableWords, s.variable);
    if (variable || s.scale != 0) out += " scale " + std::to_string(s.scale);
    if (s.neuronIndex != 0) out += " index " + std::to_string(s.neuronIndex);
    out += "\n";
  }
  return out;
}

Environment environmentFromText(std::string_view source) {
  const std::vector<SourceLine> lines = splitSource(source);
  if (lines.empty() || lines[0].words.size() != 1 || lines[0].words[0].text != "environment")
    throw SourceError(lines.empty() ? 1 : lines[0].number,
                      "an environment source starts with the line \"environment\"");
  // Starts from startWorld and zeroed graph slots; a source without a bug line therefore keeps the
  // starting pose, and a graph slot without a line stays "none".
  Environment environment;
  bug::World& w = environment.world;
  bool bugGiven = false;
  bool graphGiven[bug::kGraphSlots] = {};
  int patchSlots = 0, blockSlots = 0;
  for (size_t l = 1; l < lines.size(); ++l) {
    WordReader reader{lines[l]};
    std::string keyword = reader.takeText("keyword");
    bool unused = false;
    if (keyword == "unused") {
      unused = true;
      keyword = reader.takeText("\"patch\" or \"block\"");
      if (keyword != "patch" && keyword != "block")
        reader.fail("\"unused\" is followed by \"patch\" or \"block\"");
    }
    if (keyword == "bug") {
      if (bugGiven) reader.fail("the bug is given twice");
      bugGiven = true;
      reader.expect("x");
      w.bug.x = reader.takeReal(0, "x");
      reader.expect("y");
      w.bug.y = reader.takeReal(0, "y");
      reader.expect("heading");
      // The heading is taken as a raw word because it goes through parseDegrees rather than
      // takeReal; the quoted form is refused here by hand.
      const Word& word = reader.take("heading");
      const std::optional<float> heading = parseDegrees(word.text);
      if (word.quoted || !heading) reader.fail("heading: \"" + word.text + "\" is not a number");
      w.bug.heading = *heading;
      reader.expect("deg");
    } else if (keyword == "patch") {
      if (patchSlots == bug::kMaxPatches) reader.fail("more than 3 food patches");
      // More slots read than counted means an unused one came before. After "patch", "unused
      // patch" there are 2 slots and a count of 1, so another "patch" fails; accepting it would
      // raise the count to 3 and bring the unused slot into use.
      if (!unused && patchSlots > w.patchCount)
        reader.fail("a patch in use cannot follow an unused one");
      bug::FoodPatch& p = w.foodPatches[patchSlots++];
      if (!unused) w.patchCount = int16_t(patchSlots);
      reader.expect("x");
      p.x = takeInt16(reader, "x");
      reader.expect("y");
      p.y = takeInt16(reader, "y");
      reader.expect("size");
      p.size = takeInt16(reader, "size");
    } else if (keyword == "block") {
      if (blockSlots == bug::kMaxBlocks) reader.fail("more than 9 blocks");
      if (!unused && blockSlots > w.blockCount)
        reader.fail("a block in use cannot follow an unused one");
      bug::Block& b = w.blocks[blockSlots++];
      if (!unused) w.blockCount = int16_t(blockSlots);
      reader.expect("x");
      b.x = takeInt16(reader, "x");
      reader.expect("y");
      b.y = takeInt16(reader, "y");
    } else if (keyword == "graph") {
      // The text numbers graphs from 1, the array from 0.
      const int g = reader.takeInt("graph number", 1, bug::kGraphSlots) - 1;
      if (graphGiven[g]) reader.fail("graph " + std::to_string(g + 1) + " is given twice");
      graphGiven[g] = true;
      bug::GraphSpec& s = environment.graphSpecs[g];
      s.kind = wordCode(kKindWords, reader, "graph kind");
      bool seen[4] = {};
      // The options may come in any order, each at most once; index is the option's place in seen.
      while (!reader.done()) {
        const std::string key = reader.takeText("");
        const int index = key == "neuron"  ? 0
                          : key == "plot"  ? 1
                          : key == "scale" ? 2
                          : key == "index" ? 3
                                           : -1;
        if (index < 0) reader.fail("unexpected \"" + key + "\" in a graph");
        if (seen[index]) reader.fail(key + " given twice");
        seen[index] = true;
        if (index == 0) {
          const NameBytes name = parseName(reader.take("neuron name"), lines[l].number);
          std::memcpy(s.neuronName, name.data(), name.size());
        } else if (index == 1) {
          s.variable = wordCode(kVariableWords, reader, "plotted variable");
        } else if (index == 2) {
          s.scale = takeInt16(reader, "scale");
        } else {
          s.neuronIndex = takeInt16(reader, "index");
        }
      }
      // Checked after the whole line is read, since the neuron may come last.
      if (s.kind == bug::kGraphVariable && !seen[0]) reader.fail("a variable graph needs a neuron");
    } else {
      reader.fail("unknown keyword \"" + keyword + "\"");
    }
    reader.expectEnd();
  }
  return environment;
}

}  // namespace bug
