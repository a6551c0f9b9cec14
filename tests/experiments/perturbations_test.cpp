// Lesions, clamps, current pulses and lifted legs on the example walker: each
// changes what it must, only in its window, and an experiment without
// changes leaves the run as it is.
#include <gtest/gtest.h>

#include <memory>

#include "experiment_support.h"
#include "scenes/scenes.h"
#include "simulator/network/firing_rate.h"
#include "tests/support/trial_difference.h"

namespace bug {
namespace {

using experiments::ChangeKind;
using experiments::Gait;

// Runs the walker under an experiment and checks it by its metrics, by single neuron states after
// each tick, or by the first tick at which it departs from a second trial stepped beside it. Ticks
// are 5 ms and callbacks count from 1, after the step, so a change that begins at 2 s (tick 400)
// can first show at tick 401. The exact tick numbers expected below follow from this.
constexpr int64_t kTicks = 2000;  // 10 s

std::unique_ptr<Trial> walker(float command = 4.0f) {
  auto trial = std::make_unique<Trial>();
  scenes::loadExample(*trial, "walker");
  scenes::driveCommandNeuron(*trial, command);
  // Both trials of a pair need the same seed, or they could part without any change.
  seedRandom(trial->random, 3);
  return trial;
}

// Runs the plain trial beside the experiment's and returns the first tick
// after which their states differ (0: never).
int64_t firstTickThatDiffers(Trial& changed, const experiments::Experiment& experiment,
                             Trial& plain) {
  LinkError error;
  EXPECT_TRUE(startTrial(plain, error));
  int64_t first = 0;
  test::runExperiment(changed, experiment, [&](int64_t tick) {
    stepTrial(plain);
    // Later differences don't move the result, and 0 can stand for "never" because the first
    // callback has tick 1.
    if (first == 0 && !test::firstDifference(changed, plain).empty()) first = tick;
  });
  return first;
}

TEST(Perturbations, AnExperimentWithoutChangesLeavesTheRunAsItIs) {
  auto plain = walker();
  auto trial = walker();
  EXPECT_EQ(firstTickThatDiffers(*trial, test::experimentOf(*trial, kTicks, {}), *plain), 0);
}

TEST(Perturbations, ALesionedCommandNeuronStopsTheWalk) {
  auto trial = walker();
  // Measuring from tick 400 leaves the first 2 s, in which the walk gets going, out of the gait
  // and the distance.
  const experiments::Metrics walking =
      test::runExperiment(*trial, test::experimentOf(*trial, kTicks, {}, 400));
  EXPECT_EQ(walking.gait, Gait::tripod);
  EXPECT_GT(walking.distance, 100.0);

  auto lesioned = walker();
  const int16_t cmd = findNeuron(lesioned->network, "CMD");
  const experiments::Metrics stopped = test::runExperiment(
      *lesioned, test::experimentOf(*lesioned, kTicks, {{ChangeKind::lesion, "CMD"}}, 400),
      [&](int64_t) { EXPECT_EQ(lesioned->network.states.F[cmd], 0.0); });
  EXPECT_EQ(stopped.gait, Gait::standing);
  EXPECT_EQ(stopped.distance, 0.0);
  EXPECT_GT(lesioned->network.states.V[cmd], lesioned->network.neurons[cmd].Vt)
      << "the membrane goes on; only the output is held";
}

TEST(Perturbations, ALiftedLegHasDutyFactorZeroInItsWindow) {
  auto trial = walker();
  experiments::Experiment experiment =
      test::experimentOf(*trial, kTicks, {{ChangeKind::lift, "R2@4-6"}});
  // Replaces the measured window of the whole run by the ticks of the lift, 4 s to 6 s; stance
  // before or after it would raise the duty factor above zero.
  experiment.measured = {800, 1200};
  const experiments::Metrics m = test::runExperiment(*trial, experiment);
  // The legs are numbered L1 to L3 and then R1 to R3, so index 4 is R2.
  ASSERT_TRUE(m.legs[4].dutyFactor);
  EXPECT_EQ(*m.legs[4].dutyFactor, 0.0);
  for (int leg : {0, 1, 2, 3, 5}) EXPECT_GT(*m.legs[leg].dutyFactor, 0.3) << leg;
  EXPECT_GT(m.legs[0].liftOffs, 3);
}

TEST(Perturbations, AClampHoldsTheMembraneAndTheRateFollowsIt) {
  auto plain = walker();
  auto trial = walker();
  const int16_t pl1 = findNeuron(trial->network, "PL1");
  const experiments::Experiment experiment =
      test::experimentOf(*trial, kTicks, {{ChangeKind::clamp, "PL1=25@2-4"}});
  LinkError error;
  ASSERT_TRUE(startTrial(*plain, error));
  int64_t differs = 0;
  test::runExperiment(*trial, experiment, [&](int64_t tick) {
    stepTrial(*plain);
    if (differs == 0 && !test::firstDifference(*trial, *plain).empty()) differs = tick;
    // The window from 2 s to 4 s covers the callbacks 401 to 800. The clamp is given in mV and the
    // membrane is stored in volts, hence 0.025.
    if (tick > 400 && tick <= 800) {
      ASSERT_EQ(trial->network.states.V[pl1], 0.025);
      ASSERT_EQ(trial->network.states.F[pl1], firingFrequency(trial->network.neurons[pl1], 0.025));
    }
    // Half a second after the release the membrane must have moved off the clamped value.
    if (tick == 900) {
      EXPECT_NE(trial->network.states.V[pl1], 0.025);
    }
  });
  EXPECT_EQ(differs, 401);
}

TEST(Perturbations, APulseActsInItsWindowAndOverTheWholeRunEqualsTheConstantCurrent) {
  auto constant = walker(4.0f);
  auto pulsed = walker(0.0f);
  // Takes away the slot of the command current, so that the pulse alone drives CMD in this trial.
  pulsed->settings.iextSlot = -1;
  EXPECT_EQ(firstTickThatDiffers(
                *pulsed, test::experimentOf(*pulsed, kTicks, {{ChangeKind::pulse, "CMD=4@0-10"}}),
                *constant),
            0);

  // Without a command current in either trial, the pulses are the only difference; they begin at 3
  // s, tick 600, and so show first at 601.
  auto plain = walker(0.0f);
  auto timed = walker(0.0f);
  EXPECT_EQ(firstTickThatDiffers(*timed,
                                 test::experimentOf(*timed, kTicks,
                                                    {{ChangeKind::pulse, "CMD=2@3-4"},
                                                     {ChangeKind::pulse, "PL1=1@3-4"}}),
                                 *plain),
            601);
}

TEST(Perturbations, ALesionHoldsOverAClampOfTheSameNeuron) {
  auto trial = walker();
  const int16_t cmd = findNeuron(trial->network, "CMD");
  // Neither change has a window, so both hold from the first tick to the last. The clamp is given
  // after the lesion and still must not bring the output back: V stands at 50 mV while F stays 0.
  test::runExperiment(
      *trial,
      test::experimentOf(*trial, 100, {{ChangeKind::lesion, "CMD"}, {ChangeKind::clamp, "CMD=50"}}),
      [&](int64_t) {
        EXPECT_EQ(trial->network.states.V[cmd], 0.05);
        EXPECT_EQ(trial->network.states.F[cmd], 0.0);
      });
}

}  // namespace
}  // namespace bug
