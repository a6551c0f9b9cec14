// A long run's whole state, hashed value by value, against hashes captured
// from the straightforward update and body code before they were tuned for
// speed: every state, intrinsic block, body value, the bug, the world's
// patches and energy and the random state must come out bit for bit the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "scenes/scenes.h"
#include "simulator/core/trial.h"
#include "simulator/core/trial_state.h"

namespace bug {
namespace {

struct Hash {
  uint64_t value = 14695981039346656037ull;  // FNV-1a
  template <typename T>
  void add(const T& x) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &x, sizeof(T));
    for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
  }
  template <typename T, size_t N>
  void add(const T (&xs)[N]) {
    for (const T& x : xs) add(x);
  }
};

void addBug(Hash& h, const BugState& b) {
  h.add(b.x), h.add(b.y), h.add(b.heading), h.add(b.footDown), h.add(b.footX), h.add(b.footY);
  h.add(b.antennaTipX), h.add(b.antennaTipY), h.add(b.rearTipX), h.add(b.rearTipY);
  h.add(b.mouthX), h.add(b.mouthY), h.add(b.mouthState);
}

uint64_t stateHash(const Trial& sim) {
  Hash h;
  const Network& net = sim.network;
  for (int i = 0; i < net.neuronCount; ++i) {
    const NeuronState s = neuronState(net, i);
    h.add(s.V), h.add(s.Vprev), h.add(s.F), h.add(s.Fprev), h.add(s.I);
  }
  for (int k = 0; k < net.intrinsicCount; ++k) {
    const IntrinsicCurrent& b = net.intrinsics[k];
    h.add(b.inHigh), h.add(b.timer), h.add(b.phaseDuration);
  }
  const BodyValues& v = sim.body;
  h.add(v.forwardForce), h.add(v.backwardForce), h.add(v.lateralForce), h.add(v.prevFootDown);
  h.add(v.legAngle), h.add(v.antennaContact), h.add(v.contactAngle), h.add(v.contactHold);
  h.add(v.heldContactAngle), h.add(v.antennaOdor), h.add(v.mouthOdor), h.add(v.mouthContact);
  h.add(v.patchRadius);
  addBug(h, sim.world.bug);
  addBug(h, sim.world.drawnBug);
  h.add(sim.world.energy);
  for (const FoodPatch& p : sim.world.foodPatches) h.add(p.x), h.add(p.y), h.add(p.size);
  h.add(sim.random.state);
  return h.value;
}

uint64_t visitedHash(const Trial& sim) {
  Hash h;
  visitTrialState(sim, [&h](const StateField&, const auto& value) { h.add(value); });
  return h.value;
}

TEST(StateHash, LongRunsComeOutBitForBitAsBefore) {
  const struct {
    const char* what;
    void (*build)(Trial&);
    uint64_t expected;
    uint64_t visited;
  } runs[] = {
      {"walker", [](Trial& sim) { scenes::buildFeatureNetwork(sim); }, 2902774481104467765ull,
       12587786773954342952ull},
      {"full tables", [](Trial& sim) { scenes::buildFullTables(sim); }, 11542371031858343477ull,
       6468011767439299496ull},
      {"walker heading into the left wall",
       [](Trial& sim) {
         scenes::buildFeatureNetwork(sim);
         sim.world.bug.x = 60.0f;
         sim.world.bug.heading = 1.4f;
       },
       2542906391501243663ull, 17543281594380979478ull},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    auto sim = std::make_unique<Trial>();
    scenes::buildArena(*sim);
    run.build(*sim);
    seedRandom(sim->random, 7);
    LinkError error;
    ASSERT_TRUE(startTrial(*sim, error)) << error.message;
    int ticks = 0, contacts = 0;
    while (ticks < 6000 && stepTrial(*sim) == 0) {
      ++ticks;
      contacts += sim->body.antennaContact[0] + sim->body.antennaContact[1];
    }
    EXPECT_EQ(ticks, 6000);
    EXPECT_GT(contacts, 0);  // the probes touched something, so push-back ran
    EXPECT_EQ(stateHash(*sim), run.expected) << std::hex << stateHash(*sim);
    EXPECT_EQ(visitedHash(*sim), run.visited) << visitedHash(*sim);
  }
}

}  // namespace
}  // namespace bug
