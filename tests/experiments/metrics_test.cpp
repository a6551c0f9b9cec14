// The metrics of synthetic foot sequences: the gait label, periods, duty
// factors and phases that a sequence of known pattern must give.
#include "simulator/experiments/metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "simulator/experiments/gait_rule.h"

namespace bug::experiments {
namespace {

// A leg stepping with a period of `period` ticks: it lifts off at the ticks t
// with (t - offset) a multiple of the period and swings for `swing` ticks.
struct LegPattern {
  int period = 0;  // 0: the foot stays as it starts
  int offset = 0;
  int swing = 0;
  bool down = true;  // the foot of a leg that does not step
};

// ticks + 1 observations (the start, then one per tick) of a bug moving
// speed units per tick along x. A leg in its swing at the start has its foot
// up from the start.
std::vector<Observation> sequenceOf(const LegPattern (&legs)[kLegCount], int ticks, double speed) {
  std::vector<Observation> sequence;
  for (int t = 0; t <= ticks; ++t) {
    Observation seen;
    seen.x = float(100.0 + speed * t);
    seen.y = 200.0f;
    seen.energy = 999.0f;
    for (int i = 0; i < kLegCount; ++i) {
      const LegPattern& leg = legs[i];
      const bool swinging =
          leg.period > 0 && ((t - leg.offset) % leg.period + leg.period) % leg.period < leg.swing;
      seen.footDown[i] = leg.period > 0 ? !swinging : leg.down;
    }
    sequence.push_back(seen);
  }
  return sequence;
}

// The legs stepping with one period and duty factor, each at its phase
// (fraction of the period) after L1.
void stepping(LegPattern (&legs)[kLegCount], int period, double duty,
              const double (&phase)[kLegCount]) {
  for (int i = 0; i < kLegCount; ++i) {
    legs[i].period = period;
    legs[i].offset = 7 + int(std::lround(phase[i] * period));
    legs[i].swing = int(std::lround((1.0 - duty) * period));
  }
}

double circular(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 1.0 - d);
}

struct Case {
  const char* what;
  LegPattern legs[kLegCount];
  Gait gait;
  std::optional<double> period;  // every leg's, s
  std::optional<double> duty;    // every leg's
  std::optional<double> phase[kLegCount];
  int liftOffs;  // per leg
};

constexpr int kTicks = 1440;  // 7.2 s, whole cycles of 60, 90 and 120 ticks

std::vector<Case> cases() {
  std::vector<Case> all;
  constexpr int kNoPhase = -1;
  auto add = [&](const char* what, int period, double duty, const double(&phase)[kLegCount],
                 Gait gait) {
    Case c{what, {}, gait, period * 0.005, duty, {}, 0};
    stepping(c.legs, period, duty, phase);
    for (int i = 0; i < kLegCount; ++i) c.phase[i] = phase[i];
    c.liftOffs = kTicks / period;
    all.push_back(c);
  };
  add("tripod", 60, 0.5, {0, 0.5, 0, 0.5, 0, 0.5}, Gait::tripod);
  add("tetrapod", 90, 2.0 / 3, {0, 2.0 / 3, 1.0 / 3, 1.0 / 3, 0, 2.0 / 3}, Gait::tetrapod);
  add("wave", 120, 5.0 / 6, {0, 5.0 / 6, 4.0 / 6, 3.0 / 6, 2.0 / 6, 1.0 / 6}, Gait::wave);
  // Pairs of one segment stepping together (no tetrapod), and the front leg
  // first on each side (no wave).
  add("segments together", 90, 2.0 / 3, {0, 1.0 / 3, 2.0 / 3, 0, 1.0 / 3, 2.0 / 3},
      Gait::irregular);
  add("wave running front to back", 120, 5.0 / 6, {0, 1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6},
      Gait::irregular);

  Case irregular{
      "legs of different periods", {}, Gait::irregular, std::nullopt, std::nullopt, {}, kNoPhase};
  const int periods[kLegCount] = {60, 45, 80, 60, 100, 52};
  for (int i = 0; i < kLegCount; ++i) irregular.legs[i] = {periods[i], 3 * i, 20};
  all.push_back(irregular);

  Case standing{"standing, feet down", {}, Gait::standing, std::nullopt, 1.0, {}, 0};
  all.push_back(standing);
  Case lifted{"feet never set down", {}, Gait::standing, std::nullopt, 0.0, {}, 0};
  for (LegPattern& leg : lifted.legs) leg.down = false;
  all.push_back(lifted);
  // One step each: a lift-off at tick 20 and the foot down again at tick 50,
  // by a period longer than the run.
  Case single{"a single step", {}, Gait::standing, std::nullopt, 1.0 - 30.0 / kTicks, {}, 1};
  for (LegPattern& leg : single.legs) leg = {5000, 20, 30};
  all.push_back(single);
  return all;
}

TEST(Metrics, SyntheticFootSequencesGiveTheirGaitPeriodsDutyFactorsAndPhases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const Metrics m = metricsOf(sequenceOf(c.legs, kTicks, 0.05));
    EXPECT_STREQ(gaitName(m.gait), gaitName(c.gait));
    EXPECT_DOUBLE_EQ(m.aliveSeconds, 7.2);
    EXPECT_NEAR(m.distance, 72.0, 1e-4);
    EXPECT_NEAR(m.pathLength, 72.0, 1e-3);
    ASSERT_TRUE(m.meanSpeed);
    EXPECT_NEAR(*m.meanSpeed, 10.0, 1e-3);
    int liftOffs = 0;
    for (int i = 0; i < kLegCount; ++i) {
      const LegMetrics& leg = m.legs[i];
      liftOffs += leg.liftOffs;
      if (c.liftOffs >= 0) {
        EXPECT_NEAR(leg.liftOffs, c.liftOffs, 1) << i;
      }
      EXPECT_EQ(leg.period.has_value(), c.period.has_value() || c.liftOffs < 0) << i;
      if (c.period) {
        EXPECT_NEAR(*leg.period, *c.period, 1e-9) << i;
      }
      if (c.duty) {
        EXPECT_NEAR(*leg.dutyFactor, *c.duty, 1.0 / kTicks) << i;
      }
      if (c.phase[i]) {
        ASSERT_TRUE(leg.phase) << i;
        EXPECT_LT(circular(*leg.phase, *c.phase[i]), 1e-9) << i;
        EXPECT_LT(*leg.phaseSpread, 1e-9) << i;
      }
    }
    ASSERT_TRUE(m.steppingFrequency);
    EXPECT_NEAR(*m.steppingFrequency, liftOffs / (6 * 7.2), 1e-9);
  }
}

TEST(Metrics, PhaseJitterBeyondTheSpreadLimitIsIrregular) {
  LegPattern legs[kLegCount];
  stepping(legs, 60, 0.5, {0, 0.5, 0, 0.5, 0, 0.5});
  std::vector<Observation> sequence = sequenceOf(legs, kTicks, 0.0);
  // L2 lifts a quarter period early in every other cycle.
  for (int t = 1; t <= kTicks; ++t) {
    if (((t - 22) % 120 + 120) % 120 < 15) sequence[t].footDown[1] = 0;
  }
  const Metrics m = metricsOf(sequence);
  ASSERT_TRUE(m.legs[1].phaseSpread);
  EXPECT_GT(*m.legs[1].phaseSpread, kMaxPhaseSpread);
  EXPECT_EQ(m.gait, Gait::irregular);
}

TEST(Metrics, AWindowTakesItsOwnTicksOnly) {
  LegPattern legs[kLegCount];
  stepping(legs, 60, 0.5, {0, 0.5, 0, 0.5, 0, 0.5});
  const std::vector<Observation> sequence = sequenceOf(legs, kTicks, 0.05);
  WindowRecorder recorder;
  recorder.window = {400, 800};
  for (size_t t = 0; t < sequence.size(); ++t) recordTick(recorder, int64_t(t), sequence[t], false);
  const Metrics m = windowMetrics(recorder);
  EXPECT_DOUBLE_EQ(m.from, 2.0);
  EXPECT_DOUBLE_EQ(m.to, 4.0);
  EXPECT_DOUBLE_EQ(m.aliveSeconds, 2.0);
  EXPECT_NEAR(m.distance, 20.0, 1e-4);
  EXPECT_EQ(m.legs[0].liftOffs, 7);  // ticks 427, 487, ..., 787
  EXPECT_EQ(m.gait, Gait::tripod);
  EXPECT_FALSE(m.died);
}

TEST(Metrics, EnergyEatenTouchesAndDeathComeFromTheirTicks) {
  std::vector<Observation> sequence(6);
  float energy = 20.0f;
  for (size_t t = 0; t < sequence.size(); ++t) {
    sequence[t].energy = energy;
    energy -= 0.0625f;
    if (t == 2 || t == 3) energy += 6.0f;  // a bite of 6 in ticks 3 and 4
  }
  sequence[2].touched = true;
  sequence[5].touched = true;
  WindowRecorder recorder;
  recorder.window = {0, 10};
  for (size_t t = 0; t < sequence.size(); ++t) {
    recordTick(recorder, int64_t(t), sequence[t], t + 1 == sequence.size());
  }
  const Metrics m = windowMetrics(recorder);
  EXPECT_DOUBLE_EQ(m.energyEaten, 12.0);
  EXPECT_EQ(m.touches, 2);
  ASSERT_TRUE(m.died);
  EXPECT_EQ(*m.died, 5);
  EXPECT_DOUBLE_EQ(m.aliveSeconds, 0.025);
  EXPECT_DOUBLE_EQ(m.to, 0.025);
}

TEST(Metrics, AnEmptyWindowHasNoRates) {
  const Metrics m = metricsOf({Observation{}});
  EXPECT_FALSE(m.meanSpeed);
  EXPECT_FALSE(m.steppingFrequency);
  EXPECT_FALSE(m.legs[0].dutyFactor);
  EXPECT_EQ(m.gait, Gait::standing);
}

}  // namespace
}  // namespace bug::experiments
