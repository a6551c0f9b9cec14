/*
 * Checks that equal seeds give equal sequences of 15-bit numbers, and the values a new Trial
 * starts with.
 */
#include <gtest/gtest.h>

#include "simulator/core/trial.h"

namespace bug {
namespace {

TEST(Random, DrawsFifteenBitValuesDeterministically) {
  Random a, b;
  seedRandom(a, 1234);
  seedRandom(b, 1234);
  for (int i = 0; i < 1000; ++i) {
    int x = drawRandom(a);
    EXPECT_EQ(x, drawRandom(b));
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 32767);
  }
}

TEST(Trial, StartValues) {
  Trial sim;
  EXPECT_EQ(sim.world.bug.x, 500.0f);
  EXPECT_EQ(sim.world.bug.y, 500.0f);
  EXPECT_EQ(sim.world.energy, 999.0f);
  EXPECT_EQ(sim.settings.displayInterval, 2);
  // -1 stands for no injection, because 0 is a valid plot slot.
  EXPECT_EQ(sim.settings.iextSlot, -1);
  EXPECT_EQ(sim.network.neuronCount, 0);
}

}  // namespace
}  // namespace bug
