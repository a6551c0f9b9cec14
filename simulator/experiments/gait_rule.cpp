/*
 * Turns the measures of six legs into one gait label. classifyGait first turns away legs that have
 * no steady rhythm in common, then copies their phases into a plain array. groupsOf joins legs
 * that step together into bit sets, bit i for leg i, and the pattern tests read those sets along
 * with the phases. The tests run from tripod to wave, and whatever fits none of them is irregular.
 * No state is kept between calls.
 */
#include "simulator/experiments/gait_rule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

namespace bug::experiments {
namespace {

double circularDistance(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 1.0 - d);
}

// Adds the phases as unit vectors and takes the angle of the sum, so 0.9 and 0.1 average to about
// 0, where a plain mean would give 0.5.
double circularMean(const std::vector<double>& phases) {
  double c = 0.0, s = 0.0;
  for (double phase : phases) {
    c += std::cos(2 * std::numbers::pi * phase);
    s += std::sin(2 * std::numbers::pi * phase);
  }
  double mean = std::atan2(s, c) / (2 * std::numbers::pi);
  if (mean < 0) mean += 1.0;
  // A tiny negative mean plus 1.0 can round to exactly 1.0, which is brought back to 0 to keep the
  // result below 1.
  return mean >= 1.0 ? mean - 1.0 : mean;
}

// Legs whose phases are linked by steps of at most kPhaseTolerance, as bit
// sets of legs.
std::vector<unsigned> groupsOf(const double (&phase)[kLegCount]) {
  // A group's label is its lowest leg, because a merge relabels the higher label to the lower.
  // Passes repeat until one merges nothing, so chains join: phases 0.0, 0.08 and 0.16 form one
  // group although its ends are 0.16 apart.
  int group[kLegCount];
  for (int i = 0; i < kLegCount; ++i) group[i] = i;
  for (bool merged = true; merged;) {
    merged = false;
    for (int i = 0; i < kLegCount; ++i) {
      for (int j = 0; j < kLegCount; ++j) {
        if (group[i] != group[j] && circularDistance(phase[i], phase[j]) <= kPhaseTolerance) {
          const int from = std::max(group[i], group[j]), to = std::min(group[i], group[j]);
          for (int& g : group) g = g == from ? to : g;
          merged = true;
        }
      }
    }
  }
  // Labels are visited in ascending order, so the sets come out by lowest leg and the first one
  // holds leg 0.
  std::vector<unsigned> sets;
  for (int g = 0; g < kLegCount; ++g) {
    unsigned set = 0;
    for (int i = 0; i < kLegCount; ++i) set |= group[i] == g ? 1u << i : 0u;
    if (set != 0) sets.push_back(set);
  }
  return sets;
}

double groupPhase(unsigned set, const double (&phase)[kLegCount]) {
  std::vector<double> phases;
  for (int i = 0; i < kLegCount; ++i) {
    if (set & (1u << i)) phases.push_back(phase[i]);
  }
  return circularMean(phases);
}

bool spacedBy(const std::vector<unsigned>& sets, const double (&phase)[kLegCount], double gap) {
  for (size_t a = 0; a < sets.size(); ++a) {
    for (size_t b = a + 1; b < sets.size(); ++b) {
      // Comparing all pairs also works for three groups: at 0, 1/3 and 2/3 the outer two are 1/3
      // apart across the wrap.
      const double d = circularDistance(groupPhase(sets[a], phase), groupPhase(sets[b], phase));
      if (std::fabs(d - gap) > kPhaseTolerance) return false;
    }
  }
  return true;
}

constexpr unsigned leg(int i) {
  return 1u << i;
}

bool isTripod(const std::vector<unsigned>& sets, const double (&phase)[kLegCount]) {
  const unsigned first = leg(0) | leg(2) | leg(4);   // L1 L3 R2
  const unsigned second = leg(1) | leg(3) | leg(5);  // L2 R1 R3
  // The sets together cover all legs without overlap, so with two sets, matching one fixes the
  // other.
  return sets.size() == 2 && (sets[0] == first || sets[0] == second) && spacedBy(sets, phase, 0.5);
}

bool isTetrapod(const std::vector<unsigned>& sets, const double (&phase)[kLegCount]) {
  if (sets.size() != 3) return false;
  for (unsigned set : sets) {
    // Bits 0 to 2 are the left legs and 3 to 5 the right, front to hind, so equal halves mean the
    // same segment. L1 with R2 gives left 1 and right 2, which passes.
    const unsigned left = set & 7u, right = set >> 3;
    const bool pair = std::popcount(left) == 1 && std::popcount(right) == 1;
    if (!pair || left == right) return false;  // one leg a side, of different segments
  }
  return spacedBy(sets, phase, 1.0 / 3.0);
}

// On one side (first leg of the side: 0 left, 3 right): hind, then middle,
// then front leg within the cycle.
bool runsBackToFront(const double (&phase)[kLegCount], int side) {
  // Phases are counted from the hind leg's lift-off, and the added 1.0 keeps fmod's argument from
  // going negative. Hind 0.8, middle 0.0 and front 0.2 become 0, 0.2 and 0.4, which is in order.
  const double hind = phase[side + 2];
  const double middle = std::fmod(phase[side + 1] - hind + 1.0, 1.0);
  const double front = std::fmod(phase[side] - hind + 1.0, 1.0);
  return middle < front;
}

}  // namespace

Gait classifyGait(const LegMetrics (&legs)[kLegCount]) {
  // Tested before the loop, which would call a bug without any periods irregular.
  if (std::none_of(std::begin(legs), std::end(legs),
                   [](const LegMetrics& m) { return m.period.has_value(); })) {
    return Gait::standing;
  }
  double phase[kLegCount];
  for (int i = 0; i < kLegCount; ++i) {
    const LegMetrics& m = legs[i];
    if (!m.period || !m.phase || !m.phaseSpread || !legs[0].period) return Gait::irregular;
    if (*m.phaseSpread > kMaxPhaseSpread) return Gait::irregular;
    // Relative to L1: 0.45 s against 0.4 s is off by 0.125 and passes, 0.6 s is off by 0.5 and
    // does not.
    if (std::fabs(*m.period / *legs[0].period - 1.0) > kPeriodTolerance) return Gait::irregular;
    phase[i] = *m.phase;
  }
  const std::vector<unsigned> sets = groupsOf(phase);
  if (isTripod(sets, phase)) return Gait::tripod;
  if (isTetrapod(sets, phase)) return Gait::tetrapod;
  if (sets.size() == kLegCount && runsBackToFront(phase, 0) && runsBackToFront(phase, 3)) {
    return Gait::wave;
  }
  return Gait::irregular;
}

}  // namespace bug::experiments
