/*
 * Makes the generations of the search as pure functions of the sweep and the generation before.
 * firstGeneration spreads its members over the ranges; nextGeneration ranks the evaluated ones and
 * mutates the best. The caller must fill in each fitness in between.
 */
#include "evolution.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "counter_random.h"

namespace bugsweep {
namespace {

constexpr double kTwoPi = 6.283185307179586;

uint64_t drawHash(uint32_t seed, int64_t generation, int64_t member, uint64_t draw) {
  return mix64(hashOf(seed, uint64_t(generation), uint64_t(member)) + draw);
}

double uniform(uint32_t seed, int64_t generation, int64_t member, size_t axis) {
  return unitOf(drawHash(seed, generation, member, axis));
}

// Each axis uses two draws of its own, 2 axis and 2 axis + 1, so no two axes share one. As u1 is
// below 1, the logarithm stays finite.
double normal(uint32_t seed, int64_t generation, int64_t member, size_t axis) {
  const double u1 = unitOf(drawHash(seed, generation, member, 2 * axis));
  const double u2 = unitOf(drawHash(seed, generation, member, 2 * axis + 1));
  return std::sqrt(-2.0 * std::log1p(-u1)) * std::cos(kTwoPi * u2);
}

}  // namespace

int64_t individualNumber(const Search& search, int64_t generation, int64_t member) {
  return generation * search.population + member;
}

// Folds the value into a period of twice the width, whose second half runs backwards. In [0, 10],
// 13 gives 20 - 13 = 7, and -3 becomes 17 and then 3. The range must have a width above 0, as fmod
// by 0 gives NaN.
double reflect(double value, double low, double high) {
  const double width = high - low;
  double offset = std::fmod(value - low, 2.0 * width);
  if (offset < 0.0) offset += 2.0 * width;
  if (offset > width) offset = 2.0 * width - offset;
  // The clamp takes off what rounding may add beyond an end.
  return std::clamp(low + offset, low, high);
}

std::vector<Individual> firstGeneration(const Sweep& sweep) {
  std::vector<Individual> generation(size_t(sweep.search.population));
  for (size_t i = 0; i < generation.size(); ++i) {
    Individual& one = generation[i];
    one.member = int64_t(i);
    for (size_t j = 0; j < sweep.axes.size(); ++j) {
      const Axis& axis = sweep.axes[j];
      one.values.push_back(axis.low +
                           (axis.high - axis.low) * uniform(sweep.seed, 0, one.member, j));
    }
  }
  return generation;
}

std::vector<size_t> ranking(const std::vector<Individual>& generation) {
  std::vector<size_t> order(generation.size());
  std::iota(order.begin(), order.end(), size_t(0));
  // The stable sort leaves ties in the order of their indices, which keeps the choice of parents
  // repeatable.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const std::optional<double>& fa = generation[a].fitness;
    const std::optional<double>& fb = generation[b].fitness;
    if (fa && fb) return *fa > *fb;
    return fa.has_value() && !fb.has_value();
  });
  return order;
}

std::vector<Individual> nextGeneration(const Sweep& sweep,
                                       const std::vector<Individual>& evaluated) {
  const Search& search = sweep.search;
  const std::vector<size_t> order = ranking(evaluated);
  const int64_t g = evaluated.front().generation + 1;
  std::vector<Individual> next(size_t(search.population));
  for (size_t i = 0; i < next.size(); ++i) {
    // With 3 parents, members 0, 1, 2, 3 descend from ranks 0, 1, 2, 0. The evaluated generation
    // needs at least as many individuals as there are parents.
    const Individual& parent = evaluated[order[i % size_t(search.parents)]];
    Individual& child = next[i];
    child.generation = g;
    child.member = int64_t(i);
    child.parent = individualNumber(search, parent.generation, parent.member);
    for (size_t j = 0; j < sweep.axes.size(); ++j) {
      const Axis& axis = sweep.axes[j];
      const double step =
          search.mutation * (axis.high - axis.low) * normal(sweep.seed, g, child.member, j);
      child.values.push_back(reflect(parent.values[j] + step, axis.low, axis.high));
    }
  }
  return next;
}

}  // namespace bugsweep
