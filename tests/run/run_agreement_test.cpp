#include <gtest/gtest.h>

#include <cstring>

#include "run_test_support.h"
#include "scenes/scenes.h"
#include "simulator/core/run_linking.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/core/trial.h"
#include "simulator/run/run_step.h"
#include "tests/support/trial_difference.h"

namespace bug {
namespace {

bool sameBug(const BugState& a, const BugState& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The run loop's step, with its drawing, leaves every field of the state as
// the headless step does, for the same network, arena and seed.
TEST(RunAgreement, RunStepFollowsTheHeadlessStepSequence) {
  auto drawn = test::makeTrial();
  scenes::buildArena(*drawn);
  // Two outputs push the bug forward and turn it, so that it walks into
  // walls, blocks and food; a random pacemaker draws random numbers.
  Network& net = drawn->network;
  Neuron& push = net.neurons[scenes::addNeuron(net, "PUSHL1", 1e-6f, 1e-8f, -0.01f, 0.5f)];
  push.motorType = kMotorForce;
  push.motorSubtype = kForceBackward;
  push.motorParam = 2000;
  Neuron& turn = net.neurons[scenes::addNeuron(net, "TURNL1", 1e-6f, 1e-8f, -0.01f, 0.5f)];
  turn.motorType = kMotorForce;
  turn.motorSubtype = kForceLateral;
  turn.motorParam = 40;
  const int16_t pacer = scenes::addNeuron(net, "PACE");
  IntrinsicCurrent& block = scenes::addIntrinsic(net, pacer, 1);
  block.HIC = 5e-8f;
  block.lowParam1 = 0.01f;
  block.lowParam2 = 0.05f;
  block.highParam1 = 0.01f;
  block.highParam2 = 0.05f;
  scenes::addConnection(net, 1, "PACE", 1e-8f);
  test::setVariablePlot(*drawn, 0, "PACE", kVariableV, 50);
  drawn->settings.graphSpecs[1].kind = kGraphGait;
  seedRandom(drawn->random, 1234);
  const uint32_t seeded = drawn->random.state;
  auto headless = test::makeTrial();
  *headless = *drawn;

  LinkError error;
  ASSERT_TRUE(startTrial(*headless, error));
  ASSERT_TRUE(startTrial(*drawn, error));
  test::Headless h;
  platform::enterGraphicsMode(*h.platform);
  ScreenSettings settings;
  RunState run{settings};
  drawRunStart(h.screen(), *drawn, run);

  const BugState start = drawn->world.bug;
  for (int step = 1; step <= 4000; ++step) {
    const int16_t a = runStep(h.screen(), *drawn, run);
    const int16_t b = stepTrial(*headless);
    ASSERT_EQ(a, b) << step;
    ASSERT_EQ(test::firstDifference(*drawn, *headless), "") << step;
  }
  EXPECT_NE(drawn->random.state, seeded);
  EXPECT_FALSE(sameBug(drawn->world.bug, start));  // the walker moved
}

}  // namespace
}  // namespace bug
