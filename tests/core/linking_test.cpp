/*
 * Checks how linkNetwork turns the neuron names held by connections and graph slots into slot
 * indices, and what the resets before a run do to states and intrinsic blocks. Tests build a small
 * network in a Trial, link or reset it, and read the indices, the LinkError or the states. An
 * empty name marks a deleted neuron, whose record stays in its slot. Some tests go on to
 * updateNetwork to show that a tick copes with what linking accepted.
 */
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "simulator/core/run_linking.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/core/trial.h"
#include "simulator/network/network_update.h"

namespace bug {
namespace {

using scenes::addConnection;
using scenes::addIntrinsic;
using scenes::addNeuron;

// Fills in a graph slot as a user's choice would, leaving neuronIndex for linkNetwork to resolve.
// Slots count from 0 here but from 1 in error messages.
void plot(Trial& sim, int slot, int16_t kind, const char* name) {
  GraphSpec& g = sim.settings.graphSpecs[slot];
  g.kind = kind;
  std::snprintf(g.neuronName, sizeof g.neuronName, "%s", name);
}

TEST(Linking, ResolvesNamesToTheLowestNamedSlot) {
  Trial sim;
  Network& net = sim.network;
  int16_t gone = addNeuron(net, "A");
  // Slot `gone` held the first "A". Emptying its name must make the lookup pass over it, so "A"
  // resolves to the next slot of that name.
  net.neurons[gone].name[0] = '\0';
  int16_t a = addNeuron(net, "A");
  int16_t b = addNeuron(net, "B");
  addNeuron(net, "A");  // a later duplicate is never found
  // The compound name matches no neuron, yet linking has to succeed, since a direct connection
  // makes no use of a compound.
  int16_t direct = addConnection(net, b, "A", 1e-9f, kDirect, "NOBODY");
  int16_t gated = addConnection(net, b, "B", 1e-9f, kGated, "A");
  // A marker value that shows whether linking writes the field.
  net.connectionPool[direct].compoundIndex = 77;
  plot(sim, 2, kGraphVariable, "B");
  // Neither "STALE" name exists. Only slots of kind kGraphVariable have their names looked up, so
  // these two must not make the link fail.
  plot(sim, 3, kGraphGait, "STALE");
  plot(sim, 4, kGraphNone, "STALE");
  // iextSlot picks a graph slot, not a neuron. Slot 2 plots "B", so linking sets iextNeuron to b.
  sim.settings.iextSlot = 2;
  LinkError error;
  ASSERT_TRUE(linkNetwork(sim, error)) << error.message;
  EXPECT_EQ(net.connectionPool[direct].senderIndex, a);
  EXPECT_EQ(net.connectionPool[direct].compoundIndex, 77);  // DIRECT: not looked up
  EXPECT_EQ(net.connectionPool[gated].senderIndex, b);
  EXPECT_EQ(net.connectionPool[gated].compoundIndex, a);
  EXPECT_EQ(sim.settings.graphSpecs[2].neuronIndex, b);
  EXPECT_EQ(sim.settings.iextNeuron, b);

  sim.settings.iextSlot = 3;  // a Gait slot: nobody gets Iext
  ASSERT_TRUE(linkNetwork(sim, error));
  EXPECT_EQ(sim.settings.iextNeuron, -1);
  // With no slot chosen, iextNeuron must again be -1, and -1 must not be used as an index into
  // graphSpecs.
  sim.settings.iextSlot = -1;
  ASSERT_TRUE(linkNetwork(sim, error));
  EXPECT_EQ(sim.settings.iextNeuron, -1);
}

// Linking stops at the first name it cannot resolve. Each case builds its own Trial and expects
// the exact message and hint, so the order of the lookups is part of what is tested.
TEST(Linking, ReportsTheFirstUnresolvedNameWithItsHint) {
  const struct {
    const char* what;
    void (*build)(Trial&);
    const char* message;
    const char* hint;
  } cases[] = {
      {"deleted sender",
       [](Trial& sim) {
         int16_t gone = addNeuron(sim.network, "GONE");
         int16_t r = addNeuron(sim.network, "RECV");
         addConnection(sim.network, r, "GONE", 1e-9f);
         // The name is cleared only after the connection is made, so the connection still asks for
         // "GONE" while no neuron answers to it.
         sim.network.neurons[gone].name[0] = '\0';
       },
       "Sending neuron GONE for neuron RECV not found", "Press any key and N to correct"},
      {"names differ in case",
       [](Trial& sim) {
         addNeuron(sim.network, "abc");
         int16_t r = addNeuron(sim.network, "R");
         addConnection(sim.network, r, "ABC", 1e-9f);
       },
       "Sending neuron ABC for neuron R not found", "Press any key and N to correct"},
      {"compound of a modulated connection",
       [](Trial& sim) {
         int16_t r = addNeuron(sim.network, "R");
         addConnection(sim.network, r, "R", 1e-9f, kModulated, "MOD");
       },
       "Compound neuron MOD for neuron R not found", "Press any key and N to correct"},
      {"connections before plots, sender before compound, slots in order",
       [](Trial& sim) {
         // Four names are wrong at once and only X1 may be reported: it is the sender on the
         // lowest receiving slot, ahead of its compound X2, the later receiver's X3 and the plot's
         // X4.
         int16_t first = addNeuron(sim.network, "FIRST");
         int16_t second = addNeuron(sim.network, "SECOND");
         addConnection(sim.network, first, "X1", 1e-9f, kGated, "X2");
         addConnection(sim.network, second, "X3", 1e-9f);
         plot(sim, 0, kGraphVariable, "X4");
       },
       "Sending neuron X1 for neuron FIRST not found", "Press any key and N to correct"},
      {"plot",
       [](Trial& sim) {
         addNeuron(sim.network, "A");
         // The gait slot is passed over in spite of its unknown name, so slot 3 is the first
         // failure and is reported as graph 4.
         plot(sim, 1, kGraphGait, "NONE");
         plot(sim, 3, kGraphVariable, "ZED");
         plot(sim, 4, kGraphVariable, "ZED2");
       },
       "Graph neuron ZED for graph 4 not found", "Press any key and N or G to correct"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Trial sim;
    c.build(sim);
    LinkError error;
    EXPECT_FALSE(linkNetwork(sim, error));
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(error.hint, c.hint);
  }
}

TEST(Linking, ConnectionsOfDeletedNeuronsAreNotChecked) {
  Trial sim;
  int16_t gone = addNeuron(sim.network, "GONE");
  // The receiver is deleted below, so its unknown sender "NOBODY" must not stop the link.
  addConnection(sim.network, gone, "NOBODY", 1e-9f);
  sim.network.neurons[gone].name[0] = '\0';
  LinkError error;
  EXPECT_TRUE(linkNetwork(sim, error));
}

TEST(Linking, ALoopingListEndsAndLinks) {
  Trial sim;
  int16_t r = addNeuron(sim.network, "R");
  int16_t first = addConnection(sim.network, r, "R", 1e-9f);
  int16_t second = addConnection(sim.network, r, "R", 1e-9f);
  // Points the second record back at the first, so the list has no end. Code that walks it has to
  // limit its steps instead of waiting for an end mark.
  sim.network.connectionPool[second].next = first;
  LinkError error;
  EXPECT_TRUE(linkNetwork(sim, error));
  // The update reads such a list for as many records as the pool holds.
  sim.network.states.F[r] = 1.0;
  updateNetwork(sim);
  // At frequency 1 each record read adds 1 nA, so the sum shows that exactly kMaxConnections
  // records were read.
  EXPECT_NEAR(sim.network.states.I[r], kMaxConnections * 1e-9, 1e-12);
}

TEST(Linking, NeuronsAddedAfterTheLinkTakePartInTheNextTick) {
  Trial sim;
  addNeuron(sim.network, "A1");
  LinkError error;
  ASSERT_TRUE(linkNetwork(sim, error));
  // Without capacitance the voltage stays at the 1.0 set below. That is above the threshold of 0,
  // so with Fmin 1 the frequency is 1, and motorParam 2 makes the force 2.0.
  int16_t b = addNeuron(sim.network, "B1", 1e-6f, 0.0f, 0.0f, 1.0f, 1.0f);
  sim.network.neurons[b].motorType = kMotorForce;
  sim.network.neurons[b].motorParam = 2.0f;
  sim.network.states.V[b] = 1.0;
  updateNetwork(sim);
  EXPECT_EQ(sim.body.forwardForce[0], 2.0);
}

// The resets go by slot, not by name, so the deleted neuron and its blocks are reset like the
// named one.
TEST(Resets, StatesStartAtThresholdAndEveryBlockIsReset) {
  Trial sim;
  Network& net = sim.network;
  int16_t a = addNeuron(net, "A", 1e-6f, 1e-8f, 0.02f);
  int16_t gone = addNeuron(net, "B", 1e-6f, 1e-8f, -0.01f);
  net.neurons[gone].name[0] = '\0';
  IntrinsicCurrent& used = addIntrinsic(net, a, 1);
  used.lowParam1 = 0.2f;
  used.lowParam2 = 0.5f;
  IntrinsicCurrent& unused = addIntrinsic(net, gone, 1);  // reached by no named neuron
  unused.lowParam1 = 1.0f;
  unused.lowParam2 = 1.0f;
  IntrinsicCurrent& nonRandom = addIntrinsic(net, gone, 0);
  for (IntrinsicCurrent* b : {&used, &unused, &nonRandom}) {
    b->inHigh = 1;
    b->timer = 3.0f;
    b->phaseDuration = 9.0f;
  }
  setNeuronState(net, a, {1, 2, 3, 4, 5});
  setNeuronState(net, gone, {1, 2, 3, 4, 5});

  // The copy has to be taken before the resets, so that its generator still stands where sim's
  // stood and can be used to count the draws.
  Trial twin = sim;
  resetIntrinsicCurrents(sim.network, sim.random);
  resetNeuronStates(sim.network);
  for (IntrinsicCurrent* b : {&used, &unused, &nonRandom}) {
    EXPECT_EQ(b->inHigh, 0);
    EXPECT_EQ(b->timer, 0.0f);
  }
  // The bounds of 0.2 s and 0.5 s are widened by 1 ms for the rounding to whole milliseconds.
  EXPECT_GE(used.phaseDuration, 0.199f);
  EXPECT_LE(used.phaseDuration, 0.501f);
  EXPECT_FLOAT_EQ(unused.phaseDuration, 1.0f);
  // A non-random block draws no length here, so its old value stays until a tick works out a new
  // one.
  EXPECT_EQ(nonRandom.phaseDuration, 9.0f);
  // Two draws were consumed, one for each RANDOM block.
  drawRandom(twin.random);
  drawRandom(twin.random);
  EXPECT_EQ(drawRandom(sim.random), drawRandom(twin.random));
  const NeuronState expectedA{double(0.02f), double(0.02f), 0, 4, 0};
  const NeuronState expectedGone{double(-0.01f), double(-0.01f), 0, 4, 0};
  for (auto [slot, expected] : {std::pair{a, expectedA}, std::pair{gone, expectedGone}}) {
    const NeuronState s = neuronState(net, slot);
    EXPECT_EQ(s.V, expected.V);
    EXPECT_EQ(s.Vprev, expected.Vprev);
    EXPECT_EQ(s.F, 0.0);
    EXPECT_EQ(s.Fprev, 4.0);  // left for the first tick to overwrite
    EXPECT_EQ(s.I, 0.0);
  }
}

}  // namespace
}  // namespace bug
