// The example walker's gait label at the two ends of its command range
// (0 .. 4 nA into CMD), measured over the last 20 s of a 40 s run.
#include <gtest/gtest.h>

#include "experiment_support.h"
#include "scenes/scenes.h"

namespace bug {
namespace {

experiments::Metrics walkerAt(float command) {
  Trial trial;
  scenes::loadExample(trial, "walker");
  scenes::driveCommandNeuron(trial, command);
  seedRandom(trial.random, 1);
  return test::runExperiment(trial, test::experimentOf(trial, 8000, {}, 4000));
}

TEST(WalkerGait, AWaveAtTheLowEndOfTheCommandRange) {
  const experiments::Metrics m = walkerAt(0.0f);
  EXPECT_STREQ(experiments::gaitName(m.gait), "wave");
  EXPECT_NEAR(*m.legs[0].period, 0.84, 0.01);
  EXPECT_GT(*m.legs[0].dutyFactor, 0.8);
}

TEST(WalkerGait, ATripodAtTheHighEndOfTheCommandRange) {
  const experiments::Metrics m = walkerAt(4.0f);
  EXPECT_STREQ(experiments::gaitName(m.gait), "tripod");
  EXPECT_NEAR(*m.steppingFrequency, 1 / 0.29, 0.1);
  EXPECT_GT(*m.meanSpeed, 10.0);
}

}  // namespace
}  // namespace bug
