/*
 * Compares the text that printListing gives for small hand-built networks with the expected
 * listing, and tries connectionListsEnd on chains that end and chains that circle. addPlainNeuron
 * and giveBlock fill the records, and listingOf prints the network into memory and hands back the
 * text. The parameterised cases build the full listing of a plain neuron, then swap one NONE block
 * in it for the lines that the changed part should print, so a side effect on another part fails
 * too. The last test counts titles and connection lines in a large network instead of comparing
 * text.
 */
#include "lister/listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "scenes/scenes.h"

namespace lister {
namespace {

using bug::Network;
using bug::Neuron;

// The listing as the printer receives it.
std::string listingOf(const Network& network, const std::string& fileName) {
  char* buffer = nullptr;
  size_t size = 0;
  platform::Printer printer;
  printer.stream = open_memstream(&buffer, &size);
  printListing(printer, fileName, network);
  // The stream updates buffer and size on a flush or close, so it must be closed before the text
  // is built from them. After that the caller owns the malloc'ed buffer and frees it.
  std::fclose(printer.stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// The array reference lets the compiler refuse anything but a field of exactly kNameSize. Clearing
// first removes the tail of a longer earlier name, and copying at most kNameSize - 1 characters
// keeps a zero at the end; longer text is cut.
void setName(char (&name)[bug::kNameSize], const char* text) {
  std::memset(name, 0, bug::kNameSize);
  std::memcpy(name, text, strnlen(text, bug::kNameSize - 1));
}

// A neuron with every part NONE: 2.5 uS, 10 nF, 10 mV, Fmin 0.1, 10 per mV.
Neuron& addPlainNeuron(Network& net, const char* name) {
  Neuron& n = net.neurons[net.neuronCount++];
  n = Neuron{};
  setName(n.name, name);
  // Stored in base units and scaled when listed: Gmem by 1e6 (2.5e-6 to 2.5), Cmem by 1e9 (1e-8 to
  // 10.0), Vt by 1000 (0.01 to 10.0), Gain divided by 1000 (10000 to 10.0). Fmin is listed as it
  // is.
  n.Gmem = 2.5e-6f;
  n.Cmem = 1e-8f;
  n.Vt = 0.01f;
  n.Fmin = 0.1f;
  n.Gain = 10000.0f;
  // Zero is a real link, to record 0, so a neuron without a block or connections has to say so
  // with kNoLink.
  n.intrinsic = bug::kNoLink;
  n.connections = bug::kNoLink;
  return n;
}

constexpr const char* kMembrane =
    "  Gmem   Cmem   Vt     Fmin   Gain\n"
    "  2.5    10.0   10.0   0.1    10.0  \n\n";
constexpr const char* kNoIntrinsic = "  Iint\n  NONE\n\n";
constexpr const char* kNoSensory = "  Sensory-function\n  NONE\n\n";
constexpr const char* kNoMotor = "  Motor-output\n  NONE\n\n";
constexpr const char* kNoConnections = "  CONNECTIONS:\n";

TEST(Listing, AnEmptyNetworkPrintsOnlyTheFileName) {
  auto net = std::make_unique<Network>();
  EXPECT_EQ(listingOf(*net, "nets/empty.nrn"), "nets/empty.nrn\n\n");
}

TEST(Listing, AllNoneNeuronPrintsEveryNoneBlockAndNoConnectionHeading) {
  auto net = std::make_unique<Network>();
  addPlainNeuron(*net, "Solo");
  EXPECT_EQ(listingOf(*net, "a.nrn"), std::string("a.nrn\n\nSolo\n") + kMembrane + kNoIntrinsic +
                                          kNoSensory + kNoMotor + kNoConnections + "\n\n");
}

TEST(Listing, UnnamedSlotsAreSkipped) {
  auto net = std::make_unique<Network>();
  addPlainNeuron(*net, "First");
  // An empty first character makes the slot unnamed while neuronCount still includes it: three
  // slots are counted and two are printed.
  addPlainNeuron(*net, "Gone").name[0] = 0;
  addPlainNeuron(*net, "Third");
  const std::string plain =
      std::string(kMembrane) + kNoIntrinsic + kNoSensory + kNoMotor + kNoConnections + "\n\n";
  EXPECT_EQ(listingOf(*net, "x"), "x\n\nFirst\n" + plain + "Third\n" + plain);
}

// Each case changes one part of the plain neuron; the listing then holds
// the expected lines in place of that part's NONE lines.
struct PartCase {
  const char* title;
  std::function<void(Network&, Neuron&)> setUp;
  // Must occur exactly in the plain listing: if find misses it, replace throws std::out_of_range.
  const char* none;      // the NONE lines the part replaces
  const char* expected;  // what the part prints instead
};

// googletest finds this by argument-dependent lookup, so it has to stay in PartCase's namespace;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const PartCase& c, std::ostream* out) {
  *out << c.title;
}

class ListingPart : public ::testing::TestWithParam<PartCase> {};

TEST_P(ListingPart, PrintsThePartInItsFormat) {
  const PartCase& c = GetParam();
  auto net = std::make_unique<Network>();
  Neuron& n = addPlainNeuron(*net, "N");
  c.setUp(*net, n);
  std::string expected = std::string("f\n\nN\n") + kMembrane + kNoIntrinsic + kNoSensory +
                         kNoMotor + kNoConnections + "\n\n";
  // The titles differ from block to block, so find hits the one intended. The blank line after an
  // Iint, sensory or motor block is replaced with it, which is why those expected texts bring
  // their own.
  expected.replace(expected.find(c.none), std::strlen(c.none), c.expected);
  EXPECT_EQ(listingOf(*net, "f"), expected);
}

// Links the neuron to intrinsics[1] and fills both halves of the block; the returned reference
// lets a case change single values afterwards. Currents are listed times 1e9 (LIC 1e-9 as 1.0) and
// the other parameters times 1000, except lowParam3, which is listed unscaled with two decimals.
bug::IntrinsicCurrent& giveBlock(Network& net, Neuron& n, int16_t isRandom) {
  // A block behind another one, so that the link is not to record 0.
  net.intrinsicCount = 2;
  n.intrinsic = 1;
  bug::IntrinsicCurrent& c = net.intrinsics[1];
  c.isRandom = isRandom;
  c.LIC = 1e-9f;
  // What the parameters mean depends on isRandom. In a NON-RANDOM block -0.05 is listed under Vthr
  // as -50.0 and 0.2 under Base as 200.0; in a RANDOM block the same two fields are the minimum
  // and maximum.
  c.lowParam1 = -0.05f;
  c.lowParam2 = 0.2f;
  c.lowParam3 = 1.25f;
  c.HIC = 2e-9f;
  c.highParam1 = 0.1f;
  // Appears in the RANDOM line as the high maximum, 250.0; the NON-RANDOM line ends with
  // highParam1 as Duration.
  c.highParam2 = 0.25f;
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ListingPart,
    ::testing::Values(PartCase{"NonRandomMultiplierHasTwoDecimals",
                               [](Network& net, Neuron& n) { giveBlock(net, n, 0); }, kNoIntrinsic,
                               "  Iint       IL     Vthr   Base   Mult   IL     Duration\n"
                               "  NON-RANDOM 1.0    -50.0  200.0  1.25   2.0    100.0 \n\n"},
                      PartCase{"RandomEndsWithHighMinimumAndMaximum",
                               [](Network& net, Neuron& n) {
                                 bug::IntrinsicCurrent& c = giveBlock(net, n, 1);
                                 c.lowParam1 = 0.1f;
                                 c.lowParam2 = 0.3f;
                                 c.highParam1 = 0.05f;
                               },
                               kNoIntrinsic,
                               "  Iint       IL     Min    Max    IL     Min    Max\n"
                               "  RANDOM     1.0    100.0  300.0  2.0    50.0   250.0 \n\n"},
                      PartCase{
                          "AnyOtherRandomFlagIsRandom",
                          [](Network& net, Neuron& n) { giveBlock(net, n, 7).lowParam1 = 0.1f; },
                          kNoIntrinsic,
                          "  Iint       IL     Min    Max    IL     Min    Max\n"
                          "  RANDOM     1.0    100.0  200.0  2.0    100.0  250.0 \n\n"},
                      PartCase{"OdorStrengthHasTwoParameters",
                               [](Network&, Neuron& n) {
                                 n.sensoryFunction = bug::kOdorStrength;
                                 // This function lists both parameters, times 1e9 and with four
                                 // decimals: 1.5e-9 gives 1.5000 and -2e-10 gives -0.2000. The
                                 // other sensory cases list one parameter with one decimal.
                                 n.sensoryParam1 = 1.5e-9f;
                                 n.sensoryParam2 = -2e-10f;
                               },
                               kNoSensory,
                               "  Sensory-function Param-1    Param-2\n"
                               "  ODOR STRENGTH    1.5000     -0.2000  \n\n"},
                      PartCase{"EnergyCapacityIsSpelledRight",
                               [](Network&, Neuron& n) {
                                 n.sensoryFunction = bug::kEnergyCapacity;
                                 n.sensoryParam1 = 3e-9f;
                               },
                               kNoSensory,
                               "  Sensory-function    Param\n"
                               "  ENERGY CAPACITY     3.0   \n\n"},
                      PartCase{"UnknownSensoryCodePrintsAnEmptyName",
                               [](Network&, Neuron& n) {
                                 n.sensoryFunction = 9;
                                 n.sensoryParam1 = -1e-9f;
                               },
                               kNoSensory,
                               "  Sensory-function    Param\n"
                               "                      -1.0  \n\n"},
                      PartCase{"BackwardOverflowsItsFiveCharacterField",
                               [](Network&, Neuron& n) {
                                 n.motorType = bug::kMotorForce;
                                 // The subtype is padded to five characters but not cut, so this
                                 // eight-letter name pushes the parameter to the right.
                                 n.motorSubtype = bug::kForceBackward;
                                 n.motorParam = 0.8f;
                               },
                               kNoMotor,
                               "  Motor-output  Type    Param\n"
                               "  FORCE         BACKWARD 0.8   \n\n"},
                      PartCase{"AnyOtherForceSubtypeIsLateral",
                               [](Network&, Neuron& n) {
                                 n.motorType = bug::kMotorForce;
                                 n.motorSubtype = 5;
                                 n.motorParam = 2;
                               },
                               kNoMotor,
                               "  Motor-output  Type    Param\n"
                               "  FORCE         LATERAL 2.0   \n\n"},
                      PartCase{"StateFootFitsItsField",
                               [](Network&, Neuron& n) {
                                 n.motorType = bug::kMotorState;
                                 n.motorSubtype = bug::kStateFoot;
                                 n.motorParam = 0.5f;
                               },
                               kNoMotor,
                               "  Motor-output  Type    Param\n"
                               "  STATE         FOOT  0.5   \n\n"},
                      PartCase{"AnyOtherMotorTypeIsAState",
                               [](Network&, Neuron& n) {
                                 n.motorType = 4;
                                 n.motorSubtype = 3;
                                 n.motorParam = 0.3f;
                               },
                               kNoMotor,
                               "  Motor-output  Type    Param\n"
                               "  STATE         MOUTH 0.3   \n\n"},
                      PartCase{"ConnectionsInListOrderWithEveryType",
                               [](Network& net, Neuron& n) {
                                 net.connectionCount = 4;
                                 // The list runs through records 3, 0 and 2, so printing in pool
                                 // order would put Sensor first and fail the comparison. Record 1
                                 // is in no list.
                                 auto& direct = net.connectionPool[3];
                                 setName(direct.senderName, "Pace");
                                 direct.current = 5e-9f;
                                 direct.type = bug::kDirect;
                                 // Links to record 0 and does not end the list; kNoLink does that.
                                 direct.next = 0;
                                 auto& gated = net.connectionPool[0];
                                 setName(gated.senderName, "Sensor");
                                 gated.current = -2.5e-9f;
                                 gated.type = bug::kGated;
                                 setName(gated.compoundName, "Gate");
                                 gated.compoundCurrent = 1e-9f;
                                 // State is listed for a gated connection; the direct one ends
                                 // after its type and the modulated one after the compound
                                 // current.
                                 gated.state = 1;
                                 gated.next = 2;
                                 auto& modulated = net.connectionPool[2];
                                 setName(modulated.senderName, "A");
                                 modulated.current = 1e-10f;
                                 modulated.type = 5;
                                 setName(modulated.compoundName, "Mod");
                                 modulated.compoundCurrent = 12e-9f;
                                 modulated.next = bug::kNoLink;
                                 n.connections = 3;
                               },
                               kNoConnections,
                               "  CONNECTIONS:\n"
                               "  Sending   Current   Type      Compound  Current   State\n"
                               "  Pace      5.0       DIRECT\n"
                               "  Sensor    -2.5      GATED     Gate      1.0       1\n"
                               "  A         0.1       MODULATED Mod       12.0  \n"}),
    [](const ::testing::TestParamInfo<PartCase>& info) { return std::string(info.param.title); });

TEST(ConnectionLists, ACircularListIsFound) {
  auto net = std::make_unique<Network>();
  Neuron& n = addPlainNeuron(*net, "Loop");
  net->connectionCount = 3;
  net->connectionPool[0].next = 1;
  net->connectionPool[1].next = 2;
  net->connectionPool[2].next = bug::kNoLink;
  n.connections = 0;
  EXPECT_TRUE(connectionListsEnd(*net));
  // Now 0 leads to 1, 2 and back to 1. The circle leaves out the first record, so a check that
  // watched only for a return to the list's start would miss it.
  net->connectionPool[2].next = 1;
  EXPECT_FALSE(connectionListsEnd(*net));
  // A circle that no named neuron reaches does not matter.
  n.name[0] = 0;
  EXPECT_TRUE(connectionListsEnd(*net));
}

TEST(Listing, FullSimulatorTablesListWhole) {
  auto sim = std::make_unique<bug::Trial>();
  bug::scenes::buildFullTables(*sim);
  // ASSERT leaves the test on failure, so a circular list is not passed on to the printer.
  ASSERT_TRUE(connectionListsEnd(sim->network));
  const std::string text = listingOf(sim->network, "full.nrn");
  int neurons = 0;
  int connections = 0;
  // A named neuron prints this title once, with or without connections, so the titles count the
  // neurons. Stepping one past each match lets find move on to the next, and npos ends the loop.
  for (size_t at = 0; (at = text.find("  CONNECTIONS:\n", at)) != std::string::npos; ++at)
    ++neurons;
  for (size_t at = 0; (at = text.find("    DIRECT\n", at)) != std::string::npos; ++at)
    ++connections;
  for (const char* type : {"    GATED ", "    MODULATED "}) {
    for (size_t at = 0; (at = text.find(type, at)) != std::string::npos; ++at) ++connections;
  }
  EXPECT_EQ(neurons, 200);
  EXPECT_EQ(connections, 400);
}

}  // namespace
}  // namespace lister
