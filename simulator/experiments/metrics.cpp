/*
 * Reduces a stream of per-tick observations to the measures of one window. recordTick folds them
 * into a WindowRecorder that holds sums, counts and lift-off ticks but only the first and latest
 * observation, so memory grows with the steps and not with the ticks. windowMetrics then derives
 * rates, periods and phases from the recorder without changing it, and asks classifyGait for the
 * label once the legs are filled in. Ticks must arrive in ascending order, beginning with the
 * window's first. metricsOf drives the same two steps over a stored sequence.
 */
#include "simulator/experiments/metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "simulator/body/senses.h"
#include "simulator/experiments/gait_rule.h"

namespace bug::experiments {
namespace {

// The phase of each lift-off that falls within one of L1's cycles (from one
// of its lift-offs to the next), as the fraction of that cycle. The lift-offs
// come in ascending ticks, so each cycle is found by a binary search.
std::vector<double> phasesInCycles(const std::vector<int64_t>& lifts,
                                   const std::vector<int64_t>& cycles) {
  std::vector<double> phases;
  for (int64_t t : lifts) {
    // Finds L1's first lift-off later than t. Lift-offs before L1's first, or at or after its
    // last, lie in no closed cycle and are skipped. With cycles 100, 200, 300, tick 250 gives 50 /
    // 100 = 0.5 and tick 300 gives nothing.
    const auto after = std::upper_bound(cycles.begin(), cycles.end(), t);
    if (after == cycles.begin() || after == cycles.end()) continue;
    const int64_t start = *(after - 1);
    phases.push_back(double(t - start) / double(*after - start));
  }
  return phases;
}

void circularMean(const std::vector<double>& phases, LegMetrics& leg) {
  // Leaves phase and spread unset, which classifyGait reads as irregular when some leg has a
  // period.
  if (phases.empty()) return;
  double c = 0.0, s = 0.0;
  for (double phase : phases) {
    c += std::cos(2 * std::numbers::pi * phase);
    s += std::sin(2 * std::numbers::pi * phase);
  }
  c /= double(phases.size());
  s /= double(phases.size());
  double mean = std::atan2(s, c) / (2 * std::numbers::pi);
  if (mean < 0) mean += 1.0;
  if (mean >= 1.0) mean -= 1.0;
  leg.phase = mean;
  // Equal phases give a mean vector of length 1 and spread 0; phases 0 and 0.5 cancel out and give
  // spread 1. The max catches a length that rounding pushed just above 1.
  leg.phaseSpread = std::max(0.0, 1.0 - std::hypot(c, s));
}

}  // namespace

const char* gaitName(Gait gait) {
  switch (gait) {
    case Gait::tripod:
      return "tripod";
    case Gait::tetrapod:
      return "tetrapod";
    case Gait::wave:
      return "wave";
    case Gait::irregular:
      return "irregular";
    case Gait::standing:
      return "standing";
  }
  return "";
}

Observation observe(const Trial& trial) {
  const World& world = trial.world;
  Observation seen;
  seen.x = world.bug.x;
  seen.y = world.bug.y;
  seen.energy = world.energy;
  for (int i = 0; i < kLegCount; ++i) seen.footDown[i] = world.bug.footDown[i];
  seen.touched = trial.touched;
  return seen;
}

void recordTick(WindowRecorder& r, int64_t tick, const Observation& seen, bool died) {
  // Comes before the start check, so a death earlier than the window is noted even though the
  // window then never starts.
  if (died && tick <= r.window.end) r.died = tick;
  // The first tick is only the baseline: its touch and its feet are not counted, and no distance
  // leads up to it.
  if (tick == r.window.first && !r.started) {
    r.started = true;
    r.start = seen;
    r.last = seen;
    r.lastTick = tick;
    return;
  }
  // Repeated or older ticks are dropped, so nothing is counted twice. A window whose first tick
  // was not delivered stays unstarted.
  if (!r.started || tick <= r.lastTick || tick > r.window.end) return;
  const Observation& before = r.last;
  r.pathLength += std::hypot(double(seen.x) - before.x, double(seen.y) - before.y);
  // The tick spends kEnergyPerTick (in float32, as the body does); what the
  // energy rose above that was eaten, in bites of whole units.
  const float spent = before.energy - kEnergyPerTick;
  // Rounding removes float32 noise: a rise of 2.9999 over the expected level counts as 3, and one
  // that rounds to 0 or less adds nothing.
  const double eaten = std::round(double(seen.energy) - double(spent));
  if (eaten > 0.0) r.energyEaten += eaten;
  if (seen.touched) ++r.touches;
  for (int i = 0; i < kLegCount; ++i) {
    if (seen.footDown[i] != 0) ++r.downTicks[i];
    // Appended in tick order, which keeps the lists ascending as phasesInCycles needs.
    if (before.footDown[i] != 0 && seen.footDown[i] == 0) r.liftOffs[i].push_back(tick);
  }
  r.last = seen;
  r.lastTick = tick;
}

Metrics windowMetrics(const WindowRecorder& r) {
  Metrics m;
  m.from = secondsOfTicks(r.window.first);
  m.to = secondsOfTicks(r.started ? r.lastTick : r.window.first);
  m.died = r.died;
  // An unstarted window has to equal from, no values for its legs and therefore the label
  // standing.
  if (!r.started) {
    m.gait = classifyGait(m.legs);
    return m;
  }
  // Zero when only the baseline was seen; the ratios below then stay unset instead of dividing by
  // zero.
  const int64_t ticks = r.lastTick - r.window.first;
  m.aliveSeconds = secondsOfTicks(ticks);
  m.distance = std::hypot(double(r.last.x) - r.start.x, double(r.last.y) - r.start.y);
  m.pathLength = r.pathLength;
  m.energyEaten = r.energyEaten;
  m.touches = r.touches;
  int liftOffs = 0;
  for (int i = 0; i < kLegCount; ++i) {
    LegMetrics& leg = m.legs[i];
    const std::vector<int64_t>& lifts = r.liftOffs[i];
    leg.liftOffs = int(lifts.size());
    liftOffs += leg.liftOffs;
    if (ticks > 0) leg.dutyFactor = double(r.downTicks[i]) / double(ticks);
    if (lifts.size() >= 2) {
      // n lift-offs enclose n - 1 cycles: ticks 100, 180 and 260 span 160 ticks or 0.8 s, which
      // gives a period of 0.4 s.
      leg.period = secondsOfTicks(lifts.back() - lifts.front()) / double(lifts.size() - 1);
    }
    // For L1 itself the lift-offs open their own cycles, so its phase is 0.
    circularMean(phasesInCycles(lifts, r.liftOffs[0]), leg);
  }
  if (ticks > 0) {
    m.meanSpeed = m.pathLength / m.aliveSeconds;
    // Averaged over the legs: 12 lift-offs of six legs in 2 s make 1 Hz.
    m.steppingFrequency = liftOffs / (double(kLegCount) * m.aliveSeconds);
  }
  m.gait = classifyGait(m.legs);
  return m;
}

Metrics metricsOf(const std::vector<Observation>& sequence, int64_t firstTick) {
  WindowRecorder recorder;
  // n observations cover n - 1 ticks because the first is the baseline. An empty sequence puts the
  // end before firstTick and leaves the recorder unstarted.
  recorder.window = {firstTick, firstTick + int64_t(sequence.size()) - 1};
  for (size_t k = 0; k < sequence.size(); ++k) {
    recordTick(recorder, firstTick + int64_t(k), sequence[k], false);
  }
  return windowMetrics(recorder);
}

}  // namespace bug::experiments
