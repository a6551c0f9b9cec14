// The evolutionary search of `bugsweep evolve`: a (mu, lambda) evolution
// strategy over the ranges [low, high] of the [vary] table, deterministic for
// its seed. With lambda = population, mu = parents, sigma = mutation:
//
//   generation 0:  x[i][j] = low[j] + (high[j] - low[j]) u(0, i, j)
//   generation g:  rank generation g - 1 by fitness (highest first, the
//                  individuals without one last, ties by member number); the
//                  parent of member i is the ranked individual i mod mu, and
//                  x[i][j] = reflect(parent[j] + sigma (high[j] - low[j]) n(g, i, j))
//
// where u is uniform in [0, 1) and n standard normal (Box-Muller of two
// uniforms), each a hash of the seed and its coordinates (counter_random.h),
// and reflect mirrors a value at the ends of its range until it lies within.
// No draw depends on the order of the evaluations, so a search gives the same
// individuals on any number of threads and when taken up again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sweep_file.h"

namespace bugsweep {

struct Individual {
  int64_t generation = 0;
  int64_t member = 0;
  std::optional<int64_t> parent;  // the parent's number (generation x population + member)
  std::vector<double> values;     // one per axis
  std::optional<double> fitness;  // as ranked: the metric, negated when minimised
};

int64_t individualNumber(const Search& search, int64_t generation, int64_t member);

// Generation 0.
std::vector<Individual> firstGeneration(const Sweep& sweep);
// The generation after the evaluated one.
std::vector<Individual> nextGeneration(const Sweep& sweep,
                                       const std::vector<Individual>& evaluated);
// The order of a generation by fitness: indices, the best first.
std::vector<size_t> ranking(const std::vector<Individual>& generation);

// A value mirrored at the ends of [low, high] until it lies within.
double reflect(double value, double low, double high);

}  // namespace bugsweep
