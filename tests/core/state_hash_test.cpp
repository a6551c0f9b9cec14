// A long run's whole state, every field that visitTrialState lists, hashed
// value by value after 6000 ticks: any change to a result, bit for bit, of
// the network, the body, feeding, the random draws or the step count shows.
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

uint64_t stateHash(const Trial& trial) {
  Hash h;
  visitTrialState(trial, [&h](const StateField&, const auto& value) { h.add(value); });
  return h.value;
}

TEST(StateHash, LongRunsComeOutBitForBit) {
  const struct {
    const char* what;
    void (*build)(Trial&);
    uint64_t expected;
  } runs[] = {
      {"feature network", [](Trial& sim) { scenes::buildFeatureNetwork(sim); },
       12587786773954342952ull},
      {"full tables", [](Trial& sim) { scenes::buildFullTables(sim); }, 6468011767439299496ull},
      {"feature network heading into the left wall",
       [](Trial& sim) {
         scenes::buildFeatureNetwork(sim);
         sim.world.bug.x = 60.0f;
         sim.world.bug.heading = 1.4f;
       },
       17543281594380979478ull},
      {"example walker walking into the wall",
       [](Trial& sim) {
         scenes::loadExample(sim, "walker");
         scenes::driveCommandNeuron(sim, 4.0f);
       },
       1134584354467558140ull},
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
    EXPECT_EQ(stateHash(*sim), run.expected) << stateHash(*sim);
  }
}

}  // namespace
}  // namespace bug
