// The behaviour of the example networks, measured on the simulation core from
// the trajectory and the foot states of runs of the built example files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "example_run.h"

namespace examples {
namespace {

constexpr int L1 = 0, L2 = 1, L3 = 2, R1 = 3, R2 = 4, R3 = 5;
constexpr const char* kLegNames[] = {"L1", "L2", "L3", "R1", "R2", "R3"};
constexpr float kLowestCommand = 0.0f;  // the walker's command range in nA
constexpr float kHighestCommand = 4.0f;
constexpr int kTicksPerSecond = 200;

// Distance of two phases on the circle of one period.
double phaseDistance(double a, double b) {
  const double d = std::fabs(std::fmod(a - b + 10.0, 1.0));
  return std::min(d, 1.0 - d);
}

struct Gait {
  double period = 0;  // seconds, mean over the legs
  std::vector<int> lifts[6];
  int from = 0;
};

// Walks 40 s at the given command current and takes the gait of the last
// 20 s, after the legs have settled into their rhythm.
Gait walkerGait(float cmd) {
  bug::Trial sim = loadExample("walker");
  setCommandCurrent(sim, cmd);
  const RunRecord run = runFor(sim, 40 * kTicksPerSecond);
  Gait gait;
  gait.from = 20 * kTicksPerSecond;
  for (int leg = 0; leg < 6; ++leg) {
    gait.lifts[leg] = liftOffs(run, leg, gait.from);
    gait.period += stepPeriod(gait.lifts[leg]) / 6.0;
  }
  std::printf("CMD %.1f nA: step period %.3f s;", cmd, gait.period);
  for (int leg = 0; leg < 6; ++leg)
    std::printf(" %s %.2f", kLegNames[leg],
                phaseAfter(gait.lifts[leg], gait.lifts[L3].front(), gait.period));
  std::printf(" (phase after L3)\n");
  return gait;
}

// Phase of leg b's next lift-off after each lift-off of leg a, over the window.
std::vector<double> phasesAfter(const Gait& gait, int a, int b) {
  std::vector<double> phases;
  for (size_t k = 0; k + 1 < gait.lifts[a].size(); ++k)
    phases.push_back(phaseAfter(gait.lifts[b], gait.lifts[a][k], gait.period));
  return phases;
}

TEST(Walker, StepsInATripodGaitAtTheTopOfTheCommandRange) {
  const Gait gait = walkerGait(kHighestCommand);
  for (int leg = 0; leg < 6; ++leg) ASSERT_GE(gait.lifts[leg].size(), 10u) << kLegNames[leg];
  // Every leg steps at the common period.
  for (int leg = 0; leg < 6; ++leg)
    EXPECT_NEAR(stepPeriod(gait.lifts[leg]), gait.period, 0.05 * gait.period) << kLegNames[leg];
  const int together[] = {R2, L3}, halfLater[] = {R1, L2, R3};
  for (int leg : together)
    for (double phase : phasesAfter(gait, L1, leg))
      EXPECT_LE(phaseDistance(phase, 0.0), 0.15) << kLegNames[leg];
  for (int leg : halfLater)
    for (double phase : phasesAfter(gait, L1, leg))
      EXPECT_LE(phaseDistance(phase, 0.5), 0.15) << kLegNames[leg];
}

TEST(Walker, StepsInAWaveGaitAtTheBottomOfTheCommandRange) {
  const Gait gait = walkerGait(kLowestCommand);
  for (int leg = 0; leg < 6; ++leg) ASSERT_GE(gait.lifts[leg].size(), 10u) << kLegNames[leg];
  // On each side: hind, then middle, then front, within one period.
  const int sides[2][3] = {{L3, L2, L1}, {R3, R2, R1}};
  for (const auto& side : sides) {
    const std::vector<double> middle = phasesAfter(gait, side[0], side[1]);
    const std::vector<double> front = phasesAfter(gait, side[0], side[2]);
    for (size_t k = 0; k < middle.size(); ++k) {
      EXPECT_GT(middle[k], 0.05) << kLegNames[side[1]];
      EXPECT_GT(front[k], middle[k] + 0.05) << kLegNames[side[2]];
      EXPECT_LT(front[k], 0.5) << kLegNames[side[2]];
    }
  }
  // Each right leg about half a period after its left partner.
  for (int leg = 0; leg < 3; ++leg)
    for (double phase : phasesAfter(gait, leg, leg + 3))
      EXPECT_LE(phaseDistance(phase, 0.5), 0.15) << kLegNames[leg + 3];
}

TEST(Walker, StepFrequencyRisesWithTheCommandInput) {
  double previous = 0.0;
  for (float cmd : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
    const Gait gait = walkerGait(cmd);
    ASSERT_GT(gait.period, 0.0) << cmd;
    const double frequency = 1.0 / gait.period;
    EXPECT_GT(frequency, previous * 1.03) << "at CMD " << cmd;
    previous = frequency;
  }
}

TEST(Walker, WalksTwoHundredUnitsInTwentySecondsAtTheTop) {
  bug::Trial sim = loadExample("walker");
  ASSERT_EQ(sim.world.blockCount, 0);
  ASSERT_EQ(sim.world.patchCount, 0);
  sim.world.bug.x = 478.0f;
  sim.world.bug.y = 451.0f;
  setCommandCurrent(sim, kHighestCommand);
  const RunRecord run = runFor(sim, 20 * kTicksPerSecond);
  const double distance = std::hypot(run.x.back() - 478.0, run.y.back() - 451.0);
  std::printf("walker at CMD %.1f nA: %.0f units in 20 s\n", kHighestCommand, distance);
  EXPECT_GE(distance, 200.0);
}

// The largest distance from its place at the start of the window that the bug
// reaches within the window: a bug pinned against a wall stays within the
// 2.5-unit push-back of it, one that turns back after a touch still counts.
double leastMovementInWindows(const RunRecord& run, int windowTicks) {
  double least = 1e9;
  for (int start = 0; start + windowTicks <= run.ticks; start += kTicksPerSecond / 2) {
    double farthest = 0.0;
    for (int t = start; t < start + windowTicks; ++t)
      farthest = std::max(farthest, std::hypot(double(run.x[size_t(t)] - run.x[size_t(start)]),
                                               double(run.y[size_t(t)] - run.y[size_t(start)])));
    least = std::min(least, farthest);
  }
  return least;
}

TEST(Explorer, TouchesWallsAndBlocksAndIsNeverPinned) {
  bug::Trial sim = loadExample("explorer");
  ASSERT_GE(sim.world.blockCount, 3);
  // 999 units of energy last 80 s without food; the explorer has no mouth, so
  // it is given enough for the two minutes here.
  sim.world.energy = 2000.0f;
  const RunRecord run = runFor(sim, 120 * kTicksPerSecond);
  ASSERT_FALSE(run.died);
  const double least = leastMovementInWindows(run, 10 * kTicksPerSecond);
  std::printf("explorer: %d touches in 120 s; least movement in a 10 s window %.0f units\n",
              run.contacts, least);
  EXPECT_GE(run.contacts, 5);
  EXPECT_GE(least, 30.0);
}

TEST(Forager, FindsFoodEatsPastSixHundredAndStaysAlive) {
  bug::Trial sim = loadExample("forager");
  ASSERT_EQ(sim.world.patchCount, 2);
  sim.world.energy = 400.0f;
  // Both patches lie well away from the start.
  for (int i = 0; i < sim.world.patchCount; ++i)
    ASSERT_GT(std::hypot(sim.world.foodPatches[i].x - sim.world.bug.x,
                         sim.world.foodPatches[i].y - sim.world.bug.y),
              250.0);
  const RunRecord run = runFor(sim, 120 * kTicksPerSecond);
  float highest = 0.0f;
  for (float e : run.energy) highest = std::max(highest, e);
  std::printf("forager energy:");
  for (int second = 0; second < run.ticks; second += 10 * kTicksPerSecond)
    std::printf(" %ds %.0f", second / kTicksPerSecond, run.energy[size_t(second)]);
  std::printf("; highest %.0f\n", highest);
  EXPECT_GT(highest, 600.0f);
  EXPECT_FALSE(run.died);
  EXPECT_EQ(run.ticks, 120 * kTicksPerSecond);
}

}  // namespace
}  // namespace examples
