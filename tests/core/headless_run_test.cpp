#include "simulator/core/headless_run.h"

#include <gtest/gtest.h>

#include "scenes/scenes.h"

namespace bug {
namespace {

// Which steps copy the bug into drawnBug: the mouth state, which no neuron
// drives here, marks the copies.
std::vector<int> copySteps(Simulation& sim, int16_t& stepCount, int steps) {
  std::vector<int> copied;
  for (int i = 0; i < steps; ++i) {
    sim.world.bug.mouthState = 1;
    sim.world.drawnBug.mouthState = 0;
    EXPECT_EQ(runHeadlessStep(sim, stepCount), 0);
    if (sim.world.drawnBug.mouthState == 1) copied.push_back(stepCount);
  }
  return copied;
}

TEST(HeadlessRun, CopiesTheBugEveryTwoDisplayIntervalsOfTheWrappingStepCount) {
  Simulation sim;
  LinkError error;
  ASSERT_TRUE(startHeadlessRun(sim, error));
  int16_t stepCount = 0;
  EXPECT_EQ(copySteps(sim, stepCount, 12), (std::vector<int>{4, 8, 12}));
  sim.settings.displayInterval = 8;
  stepCount = 32760;
  EXPECT_EQ(copySteps(sim, stepCount, 10), (std::vector<int>{-32768}));
  EXPECT_EQ(stepCount, -32766);
}

TEST(HeadlessRun, AFailedLinkStopsBeforeAnyReset) {
  Simulation sim;
  scenes::addNeuron(sim.network, "A");
  sim.network.states.V[0] = 0.5;
  sim.settings.graphSpecs[0].kind = kGraphVariable;
  std::snprintf(sim.settings.graphSpecs[0].neuronName, kNameSize, "B");
  sim.world.bug.footDown[0] = 0;
  LinkError error;
  EXPECT_FALSE(startHeadlessRun(sim, error));
  EXPECT_EQ(error.message, "Graph neuron B for graph 1 not found");
  EXPECT_EQ(sim.network.states.V[0], 0.5);
  EXPECT_EQ(sim.world.bug.footDown[0], 0);
}

}  // namespace
}  // namespace bug
