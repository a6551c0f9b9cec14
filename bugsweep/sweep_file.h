// A sweep file (SWEEP.toml) or an evolution file (EVOLVE.toml): the trial
// every run starts from (files, length, seed, energy, measured window) and
// the [vary] table of what changes from trial to trial. Examples and the
// whole schema: examples/walker_sweep.toml, examples/walker_evolve.toml,
// docs/sweeps.md.
//
//   network = "walker.nrn"           # files beside the sweep file unless absolute
//   environment = "walker.env"
//   seconds = 20                     # or ticks = 4000
//   seed = 1
//   trials = 100                     # per point of the grids
//   [vary]
//   "iext.CMD" = [0, 4]                            # uniform random in [0, 4)
//   "PL1.base" = { values = [600, 800, 1000] }     # a list
//   "weight.CMD>PL1" = { from = 1, to = 2, steps = 5 }   # a grid
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vary_key.h"

namespace bugsweep {

enum class AxisKind {
  uniform,  // [low, high]: each trial draws its own value
  list,     // { values = [...] }
  grid,     // { from, to, steps }: steps values from `from` to `to`
};

struct Axis {
  std::string key;  // as the file gives it, the column's name
  VaryKey vary;
  AxisKind kind = AxisKind::uniform;
  double low = 0.0, high = 0.0;  // uniform
  std::vector<double> values;    // list and grid: the points
  int line = 0;
  bool whole() const { return vary.target == VaryTarget::seed; }
};

// What an evolution searches for (evolution files only).
struct Search {
  std::string fitness;  // a metric column, maximised ("-touches": minimised)
  bool minimise = false;
  std::optional<std::string> gait;  // required gait; others have no fitness
  int64_t population = 0;
  int64_t parents = 0;
  int64_t generations = 0;
  double mutation = 0.0;  // the mutation's standard deviation, a fraction of each range
};

struct Sweep {
  std::string path;          // the file, as given
  std::string text;          // its whole text, kept with the results
  std::string network;       // the files, beside the sweep file unless absolute
  std::string environment;   // the files, beside the sweep file unless absolute
  std::string lengthOption;  // "--ticks" or "--seconds", as the file gives the length
  std::string lengthValue;   // its number as text
  int64_t ticks = 0;
  uint32_t seed = 0;
  std::optional<double> metricsFrom;  // s
  int64_t measuredFrom = 0;           // tick
  std::optional<double> energy;
  std::optional<int64_t> displayInterval;
  std::vector<Axis> axes;  // in file order
  int64_t trialsPerPoint = 1;
  int64_t points = 1;  // the product of the list and grid sizes
  int64_t trialCount = 1;
  Search search;
};

enum class FileKind { sweep, evolution };

// At most this many trials in one sweep.
inline constexpr int64_t kMostTrials = 1'000'000'000;

// Reads and checks the file; "" or a one-line refusal "PATH:LINE: reason".
std::string readSweepFile(const std::string& path, FileKind kind, Sweep& sweep);
std::string readSweepText(const std::string& text, const std::string& path, FileKind kind,
                          Sweep& sweep);

}  // namespace bugsweep
