/*
 * Runs trials through startTrial and stepTrial without a display, checking when the bug is copied
 * for drawing and that a failed link leaves the trial untouched.
 */
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "simulator/core/trial.h"

namespace bug {
namespace {

// Which steps copy the bug into drawnBug: the mouth state, which no neuron
// drives here, marks the copies.
std::vector<int> copySteps(Trial& sim, int steps) {
  std::vector<int> copied;
  for (int i = 0; i < steps; ++i) {
    sim.world.bug.mouthState = 1;
    // The mark is cleared before each step, so a 1 afterwards means this very step made the copy.
    sim.world.drawnBug.mouthState = 0;
    EXPECT_EQ(stepTrial(sim), 0);
    if (sim.world.drawnBug.mouthState == 1) copied.push_back(sim.stepCount);
  }
  return copied;
}

TEST(HeadlessRun, CopiesTheBugEveryTwoDisplayIntervalsOfTheWrappingStepCount) {
  Trial sim;
  LinkError error;
  ASSERT_TRUE(startTrial(sim, error));
  EXPECT_EQ(sim.stepCount, 0);
  EXPECT_EQ(copySteps(sim, 12), (std::vector<int>{4, 8, 12}));
  sim.settings.displayInterval = 8;
  // The count is 16 bits wide: eight steps on from 32760 it wraps to -32768, the only multiple of
  // 2 * 8 = 16 among the ten counts.
  sim.stepCount = 32760;
  EXPECT_EQ(copySteps(sim, 10), (std::vector<int>{-32768}));
  EXPECT_EQ(sim.stepCount, -32766);
}

TEST(HeadlessRun, AFailedLinkStopsBeforeAnyReset) {
  Trial sim;
  scenes::addNeuron(sim.network, "A");
  // A voltage of 0.5 and a lifted foot serve as marks that a reset would overwrite.
  sim.network.states.V[0] = 0.5;
  sim.settings.graphSpecs[0].kind = kGraphVariable;
  std::snprintf(sim.settings.graphSpecs[0].neuronName, kNameSize, "B");
  sim.world.bug.footDown[0] = 0;
  LinkError error;
  EXPECT_FALSE(startTrial(sim, error));
  EXPECT_EQ(error.message, "Graph neuron B for graph 1 not found");
  EXPECT_EQ(sim.network.states.V[0], 0.5);
  EXPECT_EQ(sim.world.bug.footDown[0], 0);
}

}  // namespace
}  // namespace bug
