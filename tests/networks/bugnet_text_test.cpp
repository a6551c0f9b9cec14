// The text forms: exact reals, byte-exact round trips of neuron and
// environment files through text, canonical sources, refusals with their
// line, and the diagram.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "bugnet/network_dot.h"
#include "simulator/core/trial.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/environment_text.h"
#include "simulator/files/network_text.h"
#include "simulator/files/neuron_file.h"
#include "simulator/files/real_text.h"
#include "simulator/files/source_lines.h"

namespace {

using bug::Network;

// Comparing bits tells -0 from 0 and lets a NaN equal itself, neither of which float comparison
// does.
uint32_t bitsOf(float f) {
  return std::bit_cast<uint32_t>(f);
}

TEST(RealText, WritesTheShortestDecimalInTheUnit) {
  // The exponent is the power of ten from the base unit to the written one: 5e-8 with 6 gives
  // 0.05, and 10000 with -3 gives 10. The float 0.699999988 is written as 700 because that shorter
  // text already reads back to the same bits.
  struct Case {
    float value;
    int exponent;
    const char* text;
  } cases[] = {
      {5e-8f, 6, "0.05"},       {1e-8f, 9, "10"},     {0.02f, 3, "20"},
      {10000.0f, -3, "10"},     {-5e-9f, 9, "-5"},    {0.0f, 9, "0"},
      {-0.0f, 3, "-0"},         {INFINITY, 3, "inf"}, {-INFINITY, 0, "-inf"},
      {1.5e-30f, 9, "1.5e-21"}, {3e20f, 0, "3e20"},   {0.699999988f, 3, "700"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bug::formatReal(c.value, c.exponent), c.text) << c.text;
    const std::optional<float> back = bug::parseReal(c.text, c.exponent);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(bitsOf(*back), bitsOf(c.value)) << c.text;
  }
}

TEST(RealText, EveryFloatReadsBackToItsBits) {
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937 random(7);
  const int exponents[] = {6, 9, 3, 0, -3};
  for (int i = 0; i < 100000; ++i) {
    // Any 32-bit pattern may come up, so infinities, subnormals and NaNs are tried along with
    // ordinary numbers.
    const float value = std::bit_cast<float>(uint32_t(random()));
    const int exponent = exponents[i % 5];
    const std::string text = bug::formatReal(value, exponent);
    const std::optional<float> back = bug::parseReal(text, exponent);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(bitsOf(*back), bitsOf(value)) << text;  // NaN payloads included
  }
}

TEST(RealText, HeadingsInDegreesAsTheDialogStoresThem) {
  // The value is 90 * 3.14159 / 180, which is not the float nearest to a quarter turn. A
  // conversion with a more exact pi would give other bits.
  EXPECT_EQ(bug::formatDegrees(1.570795f), "90");
  EXPECT_EQ(bitsOf(*bug::parseDegrees("90")), bitsOf(1.570795f));
  std::mt19937 random(3);
  std::uniform_real_distribution<float> heading(0.0f, 6.28318f);
  for (int i = 0; i < 20000; ++i) {
    const float h = heading(random);
    EXPECT_EQ(bitsOf(*bug::parseDegrees(bug::formatDegrees(h))), bitsOf(h));
  }
}

TEST(RealText, RefusesWhatIsNotAReal) {
  // The bits: prefix alone is not enough: three digits or letters outside hexadecimal are refused.
  // A leading plus and the word nan are refused too, and 1e400 is too large.
  for (const char* text : {"", "abc", "1.5x", "+1", "nan", "bits:123", "1e400", "bits:zzzzzzzz"})
    EXPECT_FALSE(bug::parseReal(text, 0)) << text;
  // With exponent -3 the text stands for 1e39, above the largest float of about 3.4e38, although
  // 1e36 itself would fit.
  EXPECT_FALSE(bug::parseReal("1e36", -3)) << "beyond float32 in base units";
}

// A random network of the kind the simulator writes: named neurons, blocks
// and connection lists in any table order, records no neuron reaches, and
// arbitrary bytes in the run-time fields and after the name terminators.
Network randomNetwork(std::mt19937& random) {
  // Gives 0 to n - 1, so n must be above zero. The remainder is taken unsigned so that it cannot
  // be negative.
  auto pick = [&](int n) { return int(random() % uint32_t(n)); };
  auto real = [&] {
    // Mixes four kinds of value: hundredths from -10 to 10, any bit pattern, whole billionths from
    // 0 to 99, and plain zero.
    switch (pick(4)) {
      case 0:
        return float(pick(2001) - 1000) / 100.0f;
      case 1:
        return std::bit_cast<float>(uint32_t(random()));
      case 2:
        return float(pick(100)) * 1e-9f;
      default:
        return 0.0f;
    }
  };
  // A required name gets 1 to 6 characters, an optional one 0 to 5. About a third of the
  // characters are drawn from 1 to 255 instead of the capitals, so quoting is tried as well, but
  // never 0, which would end the name early.
  auto name = [&](char* field, bool nonEmpty) {
    std::memset(field, 0, bug::kNameSize);
    const int length = pick(7) + (nonEmpty ? 0 : -1);
    for (int i = 0; i < std::max(length, nonEmpty ? 1 : 0) && i < 6; ++i)
      field[i] = char(pick(3) == 0 ? 1 + pick(255) : 'A' + pick(26));
    if (pick(4) == 0)  // bytes after the terminator
      for (size_t i = strnlen(field, 7) + 1; i < 7; ++i) field[i] = char(random());
  };
  Network net;
  net.neuronCount = int16_t(pick(12));
  net.intrinsicCount = int16_t(pick(8));
  net.connectionCount = int16_t(pick(30));
  // Shuffled lists of table positions. Taking blocks and records from them in turn separates table
  // order from neuron order, so the text has to carry the positions for the bytes to come back.
  std::vector<int> blocks(size_t(net.intrinsicCount)), records(size_t(net.connectionCount));
  for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = int(i);
  for (size_t i = 0; i < records.size(); ++i) records[i] = int(i);
  std::shuffle(blocks.begin(), blocks.end(), random);
  std::shuffle(records.begin(), records.end(), random);
  for (int i = 0; i < net.intrinsicCount; ++i) {
    bug::IntrinsicCurrent& b = net.intrinsics[size_t(i)];
    // Mostly 0 or 1, but one time in five a value from -3 to 3, since a file can hold other
    // numbers than the two the editor uses.
    b.isRandom = int16_t(pick(5) == 0 ? pick(7) - 3 : pick(2));
    for (float* f : {&b.LIC, &b.lowParam1, &b.lowParam2, &b.lowParam3, &b.HIC, &b.highParam1,
                     &b.highParam2, &b.timer, &b.phaseDuration})
      *f = real();
    b.inHigh = int16_t(pick(3));
    if (pick(3) == 0) b.phaseDuration = INFINITY;
  }
  for (int i = 0; i < net.connectionCount; ++i) {
    bug::Connection& c = net.connectionPool[size_t(i)];
    name(c.senderName, false);
    name(c.compoundName, false);
    // The index is sometimes any 16-bit value, unrelated to the sender's name, so the text cannot
    // simply work it out from the name.
    c.senderIndex = int16_t(pick(5) == 0 ? int(random()) : pick(12));
    c.compoundIndex = int16_t(pick(3) == 0 ? int(random()) : 0);
    c.current = real();
    c.compoundCurrent = real();
    c.type = int16_t(pick(6) == 0 ? pick(9) - 4 : pick(3));
    c.state = int16_t(pick(3));
    // Each record starts as the end of a list; takeList then links those it hands out.
    c.next = bug::kNoLink;
  }
  size_t nextBlock = 0, nextRecord = 0;
  // Links the next few unused records into a list and returns its first position, or kNoLink for
  // length 0 or when none are left. If 4 and 1 are next and the length is 2, it returns 4, record
  // 4 points to 1, and record 1 stays the end. As nextRecord only moves forward, no record lands
  // in two lists or in a loop.
  auto takeList = [&](int length) -> int16_t {
    int16_t head = bug::kNoLink;
    bug::Connection* previous = nullptr;
    for (int k = 0; k < length && nextRecord < records.size(); ++k) {
      const int16_t r = int16_t(records[nextRecord++]);
      if (previous)
        previous->next = r;
      else
        head = r;
      previous = &net.connectionPool[size_t(r)];
    }
    return head;
  };
  for (int i = 0; i < net.neuronCount; ++i) {
    bug::Neuron& n = net.neurons[size_t(i)];
    name(n.name, true);
    // Copies all seven bytes, with whatever follows the terminator. Neuron 0 must already be
    // named, hence the test on i.
    if (pick(5) == 0 && i > 0) std::memcpy(n.name, net.neurons[0].name, 7);  // a twin name
    for (float* f : {&n.Gmem, &n.Cmem, &n.Vt, &n.Fmin, &n.Gain, &n.sensoryParam1, &n.sensoryParam2,
                     &n.motorParam})
      *f = real();
    n.sensoryFunction = int16_t(pick(10) - 1);
    n.motorType = int16_t(pick(4));
    n.motorSubtype = int16_t(pick(4));
    // Each block goes to one neuron at most, because networkToText refuses shared blocks. Some
    // blocks may stay without an owner and must still survive the trip.
    n.intrinsic =
        nextBlock < blocks.size() && pick(3) != 0 ? int16_t(blocks[nextBlock++]) : bug::kNoLink;
    n.connections = takeList(pick(5));
  }
  while (nextRecord < records.size()) takeList(1 + pick(3));  // unreached chains
  return net;
}

// Takes file bytes through decoding, text, parsing and encoding, so a difference in the result
// means that one of these steps lost or changed something. The input must be a file that decodes
// without error.
std::vector<uint8_t> bytesThroughText(const std::vector<uint8_t>& file) {
  Network read;
  EXPECT_EQ(bug::decodeNeuronFile(file, read).status, bug::ReadStatus::ok);
  return bug::encodeNeuronFile(bug::networkFromText(bug::networkToText(read)));
}

TEST(NetworkText, GeneratedFilesComeBackByteForByte) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    const std::vector<uint8_t> file = bug::encodeNeuronFile(randomNetwork(random));
    // Stops at the first difference and names the round, which the fixed seed reproduces.
    ASSERT_EQ(bytesThroughText(file), file) << "round " << round;
  }
}

TEST(NetworkText, AFileSavedAfterARunComesBackByteForByte) {
  // A run fills the slot numbers of the connections and leaves the intrinsic
  // blocks mid-phase (timers, phase lengths, some of them infinite).
  bug::Trial sim;
  ASSERT_EQ(
      bug::readNeuronFile(std::string(EXAMPLES_BUILD_DIR) + "/forager.nrn", sim.network).status,
      bug::ReadStatus::ok);
  bug::LinkError error;
  // Starting the trial links the connections by name and has to come before the first step.
  ASSERT_TRUE(bug::startTrial(sim, error)) << error.message;
  for (int t = 0; t < 333; ++t) bug::stepTrial(sim);
  const std::vector<uint8_t> file = bug::encodeNeuronFile(sim.network);
  EXPECT_EQ(bytesThroughText(file), file);
  const std::string text = bug::networkToText(sim.network);
  // These two searches show that the run really left an infinite phase length and a running timer;
  // without them the round trip might pass on a network that has neither.
  EXPECT_NE(text.find("phaseDuration inf ms"), std::string::npos);
  EXPECT_NE(text.find("timer "), std::string::npos);
}

TEST(NetworkText, CompiledSourcesDecompileToTheSameText) {
  std::mt19937 random(5);
  for (int round = 0; round < 1000; ++round) {
    Network read;
    ASSERT_EQ(bug::decodeNeuronFile(bug::encodeNeuronFile(randomNetwork(random)), read).status,
              bug::ReadStatus::ok);
    // The network is written from what was decoded, and that text must then be a fixed point:
    // parsing it and writing it again changes no character.
    const std::string text = bug::networkToText(read);
    ASSERT_EQ(bug::networkToText(bug::networkFromText(text)), text) << text;
  }
}

// A file that cannot be opened gives an empty string, not an error, so callers check for that
// where it matters.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

TEST(NetworkText, ExampleSourcesAreCanonical) {
  for (const char* name : {"walker", "explorer", "forager"}) {
    const std::string base = std::string(EXAMPLES_SOURCE_DIR) + "/" + name;
    const std::string network = readFile(base + ".net");
    ASSERT_FALSE(network.empty()) << name;
    // Equality of the whole text also fixes the layout, so an example in another order or spacing
    // fails even if it means the same network.
    EXPECT_EQ(bug::networkToText(bug::networkFromText(network)), network) << name;
    const std::string arena = readFile(base + ".arena");
    ASSERT_FALSE(arena.empty()) << name;
    EXPECT_EQ(bug::environmentToText(bug::environmentFromText(arena)), arena) << name;
  }
}

TEST(NetworkText, ReadsTheFieldsInTheEditorsUnits) {
  const Network net = bug::networkFromText(R"(network
neuron PL1
  Gmem 2.5 uS
  Cmem 10 nF
  Vt 5 mV
  Fmin 0.1
  Gain 10 /mV     # a comment
  sensory odor-strength 3 nA -0.5 nA
  motor force backward 2
  intrinsic random
    LIC -1 nA
    low-min 200 ms
    low-max 500 ms
    HIC 5 nA
    high-min 100 ms
    high-max 700 ms
  from CMD 1.5 nA
  from "P L2" -5 nA gated CMD 1 nA state 1
neuron CMD
  Gmem 1 uS
  Cmem 5 nF
  Vt 0 mV
  Fmin 0
  Gain 0.2 /mV
)");
  ASSERT_EQ(net.neuronCount, 2);
  const bug::Neuron& n = net.neurons[0];
  // The division is done in double and rounded once to float, so the test asks for the exact
  // stored value and not a near one.
  EXPECT_EQ(n.Gmem, float(2.5 / 1e6));
  // 10 per millivolt is 10000 per volt, the unit kept in memory.
  EXPECT_EQ(n.Gain, 10000.0f);
  EXPECT_EQ(n.sensoryParam2, float(-0.5 / 1e9));
  EXPECT_EQ(n.motorSubtype, bug::kForceBackward);
  const bug::IntrinsicCurrent& b = net.intrinsics[size_t(n.intrinsic)];
  EXPECT_EQ(b.isRandom, 1);
  // The random block's high-max of 700 ms is kept in seconds in highParam2.
  EXPECT_EQ(b.highParam2, 0.7f);
  const bug::Connection& first = net.connectionPool[size_t(n.connections)];
  // CMD is defined after PL1, so its index 1 can only be filled in once the later neuron is known.
  EXPECT_EQ(first.senderIndex, 1);  // where the linking step will find CMD
  const bug::Connection& second = net.connectionPool[size_t(first.next)];
  // The quotes allow a space in the name. No neuron has this name, and the source is accepted all
  // the same.
  EXPECT_STREQ(second.senderName, "P L2");
  EXPECT_EQ(second.type, bug::kGated);
  EXPECT_EQ(second.state, 1);
  EXPECT_EQ(second.compoundIndex, 1);
  EXPECT_EQ(second.next, bug::kNoLink);
}

TEST(NetworkText, RefusesBadSourcesWithTheLineAndAReason) {
  const std::string head = "network\nneuron A\n";
  // Each case holds one mistake, the line to be reported and a part of the message. The @ cases
  // give a connection its table position: with a single connection only @0 exists, so @5 is
  // refused, and a second @0 is reported on the line that repeats it.
  struct Case {
    std::string source;
    int line;
    const char* reason;
  } cases[] = {
      {"neuron A\n", 1, "starts with the line \"network\""},
      {head + "  Gmem x uS\n", 3, "not a number"},
      {head + "  Gmem 1\n", 3, "missing \"uS\""},
      {head + "  Gmem 1 uS\n  Gmem 2 uS\n", 4, "given twice"},
      {head + "  Colour 3\n", 3, "unknown keyword"},
      {head + "  sensory smell 1 nA\n", 3, "unknown sensory function"},
      {head + "  from TOOLONGNAME 1 nA\n", 3, "longer than 6"},
      {head + "  from B 1 nA gated\n", 3, "missing compound neuron name"},
      {head + "  intrinsic sometimes\n", 3, "non-random or random"},
      {head + "  intrinsic random\n    threshold 1 mV\n", 4, "non-random blocks"},
      {head + "  from B 1 nA @5\n", 3, "beyond the 1 connections"},
      {head + "  from B 1 nA @0\n  from C 1 nA @0\n", 4, "used twice"},
      {"network\n  Gmem 1 uS\n", 2, "outside a neuron block"},
      {"network\nneuron \"A\n", 2, "unclosed quote"},
      {"network\nneuron \"\"\n", 2, "needs a name"},
  };
  for (const Case& c : cases) {
    try {
      bug::networkFromText(c.source);
      // Reached only when the source was accepted. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const bug::SourceError& e) {
      EXPECT_EQ(e.line, c.line) << c.source;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.source << " gave: " << e.what();
    }
  }
}

// Damaged sources (bytes changed, removed, lines repeated) are either read or
// refused with a line; nothing else may happen.
TEST(NetworkText, DamagedSourcesAreReadOrRefused) {
  const std::string examples = EXAMPLES_SOURCE_DIR;
  const std::string sources[] = {readFile(examples + "/forager.net"),
                                 readFile(examples + "/forager.arena")};
  std::mt19937 random(17);
  // The characters that mean something in the sources, such as quotes, @, # and line ends, are
  // included so that edits often damage the structure and not just a word.
  const std::string alphabet = "@\"#\\ \n-0123456789.e abcxyz";
  for (int round = 0; round < 3000; ++round) {
    std::string text = sources[round % 2];
    // The limit is drawn again before each pass, so a round makes between 1 and 4 edits.
    for (int edit = 0; edit < 1 + int(random() % 4); ++edit) {
      // The text must not be empty here, or the remainder would divide by zero. Four erasures take
      // away at most 160 characters, so the examples have to be longer than that.
      const size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = alphabet[random() % alphabet.size()];
          break;
        case 1:
          text.erase(at, 1 + random() % 40);
          break;
        default:
          // Copies up to 199 characters from elsewhere in the text, which can repeat whole lines;
          // substr stops at the end of the text by itself.
          text.insert(at, text.substr(random() % text.size(), random() % 200));
      }
    }
    try {
      if (round % 2 == 0)
        bug::encodeNeuronFile(bug::networkFromText(text));
      else
        bug::environmentFromText(text);
    } catch (const bug::SourceError& e) {
      // Lines are counted from 1, so a refusal without a real line number would fail here.
      ASSERT_GE(e.line, 1);
      ASSERT_NE(std::string(e.what()), "");
    }
  }
}

TEST(NetworkText, RefusesTablesItCannotExpress) {
  Network shared;
  shared.neuronCount = 2;
  shared.intrinsicCount = 1;
  for (int i = 0; i < 2; ++i) {
    std::strcpy(shared.neurons[size_t(i)].name, i == 0 ? "A" : "B");
    // Both neurons point to block 0. The text writes a block inside its neuron, so it has no way
    // to say that two neurons share one.
    shared.neurons[size_t(i)].intrinsic = 0;
    shared.neurons[size_t(i)].connections = bug::kNoLink;
  }
  EXPECT_THROW(bug::networkToText(shared), std::runtime_error);
  Network circular;
  circular.neuronCount = 1;
  circular.connectionCount = 2;
  std::strcpy(circular.neurons[0].name, "A");
  circular.neurons[0].intrinsic = bug::kNoLink;
  // The list runs 0, 1, 0 and never meets kNoLink. The writer has to notice the second visit to
  // record 0 or it would go on without end.
  circular.neurons[0].connections = 0;
  circular.connectionPool[0].next = 1;
  circular.connectionPool[1].next = 0;
  try {
    bug::networkToText(circular);
    ADD_FAILURE() << "a circular list was written";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("reached twice"), std::string::npos) << e.what();
  }
}

TEST(EnvironmentText, GeneratedFilesComeBackByteForByte) {
  std::mt19937 random(13);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> file(bug::kEnvironmentFileSize);
    // About three bytes in four are zero and the rest arbitrary, which covers both empty and odd
    // field values.
    for (uint8_t& byte : file) byte = uint8_t(random() % 4 == 0 ? random() : 0);
    // The counts are set after the random fill because they have to be in range for the file to
    // decode: 0 to 3 patches and 0 to 9 blocks, low byte first.
    file[12] = uint8_t(random() % 4), file[13] = 0;   // patch count
    file[32] = uint8_t(random() % 10), file[33] = 0;  // block count
    for (int g = 0; g < 5; ++g) {
      // The graph records are 15 bytes each from offset 70, with the name 2 bytes in, so the names
      // start at 72, 87, 102, 117 and 132. A zero is placed within the 7 bytes of each name, while
      // the bytes after it stay random and must come back too.
      uint8_t* name = &file[size_t(70 + 15 * g + 2)];
      const size_t terminator = random() % 7;
      name[terminator] = 0;
    }
    bug::Environment read;
    ASSERT_EQ(bug::decodeEnvironmentFile(file, read.world, read.graphSpecs).status,
              bug::ReadStatus::ok);
    const std::string text = bug::environmentToText(read);
    const bug::Environment back = bug::environmentFromText(text);
    // The whole file is compared, so bytes in unused patches, blocks and graph names count as
    // well.
    ASSERT_EQ(bug::encodeEnvironmentFile(back.world, back.graphSpecs), file) << text;
    ASSERT_EQ(bug::environmentToText(back), text);
  }
}

TEST(EnvironmentText, RefusesBadSourcesWithTheLineAndAReason) {
  struct Case {
    std::string source;
    int line;
    const char* reason;
  } cases[] = {
      {"network\n", 1, "starts with the line \"environment\""},
      {"environment\npatch x 1 y 2\n", 2, "missing \"size\""},
      {"environment\n" + std::string(4, ' ') + "block x 1 y 99999\n", 2, "whole number"},
      {"environment\nunused block x 1 y 2\nblock x 3 y 4\n", 3, "cannot follow an unused"},
      {"environment\nbug x 1 y 2 heading 3 rad\n", 2, "expected \"deg\""},
      {"environment\ngraph 6 gait\n", 2, "from 1 to 5"},
      {"environment\ngraph 1 variable plot F\n", 2, "needs a neuron"},
      {"environment\ngraph 1 gait\ngraph 1 none\n", 3, "given twice"},
      {"environment\n" + std::string("patch x 1 y 1 size 1\n") + "patch x 1 y 1 size 1\n" +
           "patch x 1 y 1 size 1\npatch x 1 y 1 size 1\n",
       5, "more than 3"},
  };
  for (const Case& c : cases) {
    try {
      bug::environmentFromText(c.source);
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const bug::SourceError& e) {
      EXPECT_EQ(e.line, c.line) << c.source;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.source << " gave: " << e.what();
    }
  }
}

TEST(NetworkDot, DrawsRolesAndConnectionKinds) {
  // The three neurons cover the sensory, intrinsic and motor roles. The connections cover a plain,
  // a gated and a modulated one, and GONE is a sender that no block defines.
  const std::string dot = bugnet::networkToDot(bug::networkFromText(R"(network
neuron BAL1
  Gmem 1 uS
  Cmem 5 nF
  Vt 1 mV
  Fmin 1
  Gain 0.1 /mV
  sensory leg-angle-backward 1 nA
neuron PL1
  Gmem 1 uS
  Cmem 5 nF
  Vt 1 mV
  Fmin 1
  Gain 0.1 /mV
  intrinsic non-random
    LIC 0 nA
    threshold 0 mV
    base 100 ms
    multiplier 0 ms/mV
    HIC 1 nA
    duration 10 ms
  from BAL1 2 nA
  from GONE -1 nA modulated BAL1 1 nA
neuron FTL1
  Gmem 1 uS
  Cmem 5 nF
  Vt 1 mV
  Fmin 1
  Gain 0.1 /mV
  motor state foot 0.5
  from PL1 -5 nA gated BAL1 1 nA
)"),
                                               "test");
  // The shape follows the role: BAL1 senses, PL1 has an intrinsic current and FTL1 drives a motor.
  // The searches leave out later attributes, so those may change freely.
  EXPECT_NE(dot.find("\"BAL1\" [shape=invhouse"), std::string::npos) << dot;
  EXPECT_NE(dot.find("backward angle sensor"), std::string::npos);
  EXPECT_NE(dot.find("\"PL1\" [shape=octagon"), std::string::npos);
  EXPECT_NE(dot.find("\"FTL1\" [shape=box"), std::string::npos);
  // A positive current, here 2 nA, is drawn green with a normal arrowhead; the -5 nA below is red
  // with a tee, and its gating adds the dashes and the label.
  EXPECT_NE(dot.find("\"BAL1\" -> \"PL1\" [color=\"#208020\", arrowhead=normal]"),
            std::string::npos);
  EXPECT_NE(dot.find("\"PL1\" -> \"FTL1\" [color=\"#c02020\", arrowhead=tee, style=dashed, "
                     "label=\"gated by BAL1\"]"),
            std::string::npos);
  EXPECT_NE(dot.find("label=\"modulated by BAL1\""), std::string::npos);
  // An undefined sender still gets a node of its own, with a dashed outline, so its connection
  // stays visible in the diagram.
  EXPECT_NE(dot.find("\"GONE\" [style=dashed"), std::string::npos) << "a missing sender";
}

}  // namespace
