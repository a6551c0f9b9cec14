/*
 * Reads a sweep or evolution file from TOML into a Sweep. readSweepText parses the text and gives
 * each top-level key to readTop, which passes [vary] to readVary and, for an evolution, keys it
 * does not know to readSearchKey. A bad value throws a TomlRefusal, which readSweepText turns into
 * the returned message. Keys arrive in toml++'s order and not the file's, so rules that join
 * several keys wait for checkWhole, which also works out the number of trials.
 */
#include "sweep_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "metric_columns.h"
#include "platform/input_file.h"
#include "simulator/experiments/metrics.h"
#include "simulator/experiments/option_text.h"
#include "simulator/experiments/toml_reader.h"

namespace bugsweep {
namespace {

namespace ex = bug::experiments;

// Far more than any sweep file needs.
constexpr size_t kLargestFile = size_t(1) << 20;
// Seeds up to 4294967295 are exact in a double, so an axis can keep them among its double values
// without loss.
constexpr int64_t kLargestSeed = UINT32_MAX;

struct Reader : ex::TomlReader {
  // A value of an axis: a real, or for the seed a whole number in its range.
  double value(const toml::node& node, const Axis& axis) const {
    if (!axis.whole()) return number(node, "a value of \"" + axis.key + "\"");
    return double(integer(node, "a seed", 0, kLargestSeed));
  }
};

// The elements are fetched without a further check, so this relies on refuse not returning when
// the size is wrong; the other readers lean on it in the same way.
void readRange(const Reader& reader, const toml::array& range, Axis& axis) {
  if (range.size() != 2) {
    reader.refuse(range, "\"" + axis.key + "\": a range is [low, high], two numbers");
  }
  axis.kind = AxisKind::uniform;
  axis.low = reader.value(*range.get(0), axis);
  axis.high = reader.value(*range.get(1), axis);
  // Written as a negated comparison so that NaN is refused along with equal or reversed ends.
  if (!(axis.low < axis.high)) {
    reader.refuse(range, "\"" + axis.key + "\": a range [low, high] needs low below high");
  }
}

// Steps counts points, not gaps: from 0 to 1 in 5 steps gives 0, 0.25, 0.5, 0.75 and 1. At least 2
// are required, which also keeps the division by n - 1 from dividing by zero.
void readGrid(const Reader& reader, const toml::table& grid, Axis& axis) {
  const toml::node* from = grid.get("from");
  const toml::node* to = grid.get("to");
  const toml::node* steps = grid.get("steps");
  if (!from || !to || !steps || grid.size() != 3) {
    reader.refuse(grid, "\"" + axis.key + "\": a grid is { from = A, to = B, steps = N }");
  }
  axis.kind = AxisKind::grid;
  const double a = reader.value(*from, axis);
  const double b = reader.value(*to, axis);
  const int64_t n = reader.integer(*steps, "steps", 2, kMostTrials);
  if (!(a < b)) reader.refuse(grid, "\"" + axis.key + "\": a grid needs from below to");
  for (int64_t i = 0; i < n; ++i) {
    // The ends exactly, the points between as near as a double comes.
    double point = i + 1 == n ? b : a + (b - a) * double(i) / double(n - 1);
    if (axis.whole()) point = std::round(point);
    axis.values.push_back(point);
  }
  // Rounding can make neighbours equal: seeds from 1 to 3 in 4 steps fall on 1, 1.67, 2.33 and 3,
  // which round to 1, 2, 2 and 3. The points never decrease, so comparing neighbours finds every
  // repeat.
  if (axis.whole() &&
      std::adjacent_find(axis.values.begin(), axis.values.end()) != axis.values.end()) {
    reader.refuse(grid, "\"" + axis.key + "\": more steps than seeds from " + decimalText(a) +
                            " to " + decimalText(b));
  }
}

void readList(const Reader& reader, const toml::table& list, Axis& axis) {
  const toml::node* values = list.get("values");
  const toml::array* array = values ? values->as_array() : nullptr;
  // An empty list would make the number of points 0, and checkWhole divides by that number. Values
  // keep the order of the file, and repeats are let through.
  if (!array || list.size() != 1 || array->empty()) {
    reader.refuse(list, "\"" + axis.key + "\": a list is { values = [A, B, ...] }");
  }
  axis.kind = AxisKind::list;
  for (const toml::node& value : *array) axis.values.push_back(reader.value(value, axis));
}

Axis readAxis(const Reader& reader, const std::string& key, const toml::node& node, FileKind kind) {
  Axis axis;
  axis.key = key;
  axis.line = int(node.source().begin.line);
  if (std::string error = readVaryKey(key, axis.vary); !error.empty()) reader.refuse(node, error);
  if (const toml::array* range = node.as_array()) {
    // The shape of the value picks the kind: an array is a range, a table with "values" a list,
    // and any other table is read as a grid, whose reader refuses wrong keys.
    readRange(reader, *range, axis);
  } else if (const toml::table* table = node.as_table(); table && table->contains("values")) {
    readList(reader, *table, axis);
  } else if (table) {
    readGrid(reader, *table, axis);
  } else {
    reader.refuse(node, "\"" + key +
                            "\" takes [low, high], { values = [...] } or "
                            "{ from = A, to = B, steps = N }");
  }
  if (kind == FileKind::evolution) {
    if (axis.kind != AxisKind::uniform) {
      reader.refuse(node, "\"" + key + "\": an evolution searches ranges [low, high] only");
    }
    if (axis.whole()) reader.refuse(node, "an evolution keeps its seed: \"seed\" is no range");
  }
  return axis;
}

void readVary(const Reader& reader, const toml::node& node, FileKind kind, Sweep& sweep) {
  const toml::table* vary = node.as_table();
  if (!vary) reader.refuse(node, "vary is a table: [vary]");
  for (auto&& [key, value] : *vary) {
    sweep.axes.push_back(readAxis(reader, std::string(key.str()), value, kind));
  }
  // toml++ keeps a table's keys sorted; the columns follow the file.
  std::sort(sweep.axes.begin(), sweep.axes.end(),
            [](const Axis& a, const Axis& b) { return a.line < b.line; });
  // SQLite compares column names without regard to ASCII case, so keys such as "Gain" and "gain"
  // would clash when the table is created. Lowered copies go into the set; the axis keeps its own
  // spelling.
  std::set<std::string> folded;
  bool iext = false;
  for (const Axis& axis : sweep.axes) {
    if (axis.vary.target == VaryTarget::iext) {
      if (iext) {
        // The axes keep a line number and no TOML node, so the refusal is put together here and
        // not by reader.refuse.
        throw ex::TomlRefusal{reader.path + ":" + std::to_string(axis.line) + ": \"" + axis.key +
                              "\": only one constant iext, as bugrun takes one --iext NAME=NA"};
      }
      iext = true;
    }
    std::string lower = axis.key;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!folded.insert(lower).second) {
      throw ex::TomlRefusal{reader.path + ":" + std::to_string(axis.line) + ": \"" + axis.key +
                            "\" differs from another key in case only, which the database's column "
                            "names do not tell apart"};
    }
  }
}

void readSearchKey(const Reader& reader, const std::string& key, const toml::node& value,
                   Search& search) {
  if (key == "fitness") {
    std::string name = reader.text(value, key);
    // A leading minus asks for the smallest value: "-distance" sets minimise and looks up
    // "distance". The sign is removed first because the metric's name does not contain it.
    search.minimise = name.starts_with("-");
    if (search.minimise) name.erase(0, 1);
    const int column = metricColumn(name);
    if (column < 0 || metricColumns()[size_t(column)].type == ColumnType::text) {
      reader.refuse(value, "fitness \"" + name +
                               "\" is no numeric metric (distance, mean_speed, "
                               "stepping_frequency, L1_duty_factor, ...)");
    }
    search.fitness = name;
  } else if (key == "gait") {
    const std::string gait = reader.text(value, key);
    bool known = false;
    for (ex::Gait g : {ex::Gait::tripod, ex::Gait::tetrapod, ex::Gait::wave, ex::Gait::irregular,
                       ex::Gait::standing}) {
      known = known || gait == ex::gaitName(g);
    }
    if (!known) {
      reader.refuse(value,
                    "gait \"" + gait + "\" is none of tripod, tetrapod, wave, irregular, standing");
    }
    search.gait = gait;
  } else if (key == "population") {
    // The limit of 100000 here and on generations keeps their product at 10^10 or less, far inside
    // int64_t, so checkWhole can multiply them before it compares.
    search.population = reader.integer(value, key, 2, 100000);
  } else if (key == "parents") {
    search.parents = reader.integer(value, key, 1, 100000);
  } else if (key == "generations") {
    search.generations = reader.integer(value, key, 1, 100000);
  } else if (key == "mutation") {
    search.mutation = reader.number(value, key);
    if (!(search.mutation > 0.0 && search.mutation <= 1.0)) {
      reader.refuse(value, "mutation must lie above 0 and at most 1 (a fraction of each range)");
    }
  } else {
    reader.refuse(value, "unknown key \"" + key + "\"");
  }
}

void readTop(const Reader& reader, const std::string& key, const toml::node& value, FileKind kind,
             Sweep& sweep) {
  if (key == "network") {
    sweep.network = reader.file(value, key);
  } else if (key == "environment") {
    sweep.environment = reader.file(value, key);
  } else if (key == "ticks" || key == "seconds") {
    // lengthOption is also the mark that a length was given: it is empty until ticks or seconds
    // has been read, and checkWhole tests it for a missing length.
    if (!sweep.lengthOption.empty()) reader.refuse(value, "give ticks or seconds, not both");
    sweep.lengthOption = "--" + key;
    if (key == "ticks") {
      sweep.ticks = reader.integer(value, key, 0, INT64_MAX);
      sweep.lengthValue = std::to_string(sweep.ticks);
    } else {
      const double seconds = reader.time(value, key);
      sweep.ticks = ex::ticksOfSeconds(seconds);
      sweep.lengthValue = decimalText(seconds);
    }
  } else if (key == "seed") {
    sweep.seed = uint32_t(reader.integer(value, key, 0, kLargestSeed));
  } else if (key == "metrics_from") {
    sweep.metricsFrom = reader.time(value, key);
  } else if (key == "energy") {
    sweep.energy = reader.number(value, key);
    // The value has to fit a float too: 1e39 is finite as a double but infinite as a float.
    if (!std::isfinite(float(*sweep.energy))) reader.refuse(value, "energy is too large");
  } else if (key == "display_interval") {
    const int64_t interval = reader.integer(value, key, 2, 64);
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 12 & 11 is 8 and
    // is refused.
    if ((interval & (interval - 1)) != 0) {
      reader.refuse(value, "display_interval must be one of 2, 4, 8, 16, 32, 64");
    }
    sweep.displayInterval = interval;
  } else if (key == "trials" && kind == FileKind::sweep) {
    sweep.trialsPerPoint = reader.integer(value, key, 1, kMostTrials);
  } else if (key == "vary") {
    readVary(reader, value, kind, sweep);
  } else if (kind == FileKind::evolution) {
    readSearchKey(reader, key, value, sweep.search);
  } else {
    reader.refuse(value, "unknown key \"" + key + "\"");
  }
}

// The checks of the whole file, after its keys.
std::string checkWhole(const toml::table& top, FileKind kind, Sweep& sweep) {
  const std::string& path = sweep.path;
  for (const char* key : {"network", "environment", "seed"}) {
    if (!top.contains(key)) return path + ": " + key + " is missing";
  }
  if (sweep.lengthOption.empty()) return path + ": the length is missing: seconds = S or ticks = N";
  if (sweep.metricsFrom) {
    sweep.measuredFrom = ex::ticksOfSeconds(*sweep.metricsFrom);
    // Equality passes, so measuring may start at the very last tick.
    if (sweep.measuredFrom > sweep.ticks) {
      return path + ":" + std::to_string(top.get("metrics_from")->source().begin.line) +
             ": metrics_from lies after the end of the run, " + ex::secondsText(sweep.ticks) + " s";
    }
  }
  const bool random = std::any_of(sweep.axes.begin(), sweep.axes.end(),
                                  [](const Axis& a) { return a.kind == AxisKind::uniform; });
  // Grids and lists fix their own number of points, but ranges do not say how often to draw, so
  // trials is required once an axis is a range.
  if (kind == FileKind::sweep && random && !top.contains("trials")) {
    return path + ": trials is missing: the number of trials that draw the ranges [low, high]";
  }
  // Grids and lists multiply and ranges add no factor: a grid of 5, a list of 3 and a range give
  // 15 points, and with trials = 10 that makes 150 trials. Without axes there is one point.
  sweep.points = 1;
  for (const Axis& axis : sweep.axes) {
    if (axis.kind == AxisKind::uniform) continue;
    sweep.points *= int64_t(axis.values.size());
    // Stopping at the first excess keeps further axes from overflowing the product.
    if (sweep.points > kMostTrials) break;
  }
  // Dividing the limit tests the product of points and trials without computing it, so it cannot
  // overflow.
  if (sweep.points > kMostTrials || sweep.trialsPerPoint > kMostTrials / sweep.points) {
    return path + ": more than " + std::to_string(kMostTrials) + " trials";
  }
  sweep.trialCount = sweep.points * sweep.trialsPerPoint;
  if (kind == FileKind::evolution) {
    Search& search = sweep.search;
    for (const char* key : {"fitness", "population", "generations", "mutation"}) {
      if (!top.contains(key)) return path + ": " + key + " is missing";
    }
    if (sweep.axes.empty()) return path + ": [vary] is missing: the ranges to search";
    // Parents cannot be given as 0, so 0 means the key is absent. The default is a quarter,
    // rounded down but at least 1: a population of 10 gets 2 parents and one of 3 gets 1.
    if (search.parents == 0) search.parents = std::max<int64_t>(1, search.population / 4);
    if (search.parents >= search.population) {
      return path + ": parents must be fewer than the population";
    }
    // This replaces the count from above: an evolution runs one trial per individual and
    // generation.
    sweep.trialCount = search.population * search.generations;
    if (search.population > kMostTrials / search.generations) {
      return path + ": more than " + std::to_string(kMostTrials) + " individuals";
    }
  }
  return "";
}

}  // namespace

std::string readSweepText(const std::string& text, const std::string& path, FileKind kind,
                          Sweep& sweep) {
  // Starting from a fresh Sweep keeps axes or a length of an earlier read from mixing in. After an
  // error the sweep may be partly filled and should not be used.
  sweep = Sweep{};
  sweep.path = path;
  sweep.text = text;
  toml::table top;
  if (std::string error = ex::parseToml(text, path, top); !error.empty()) return error;
  const Reader reader{{path}};
  try {
    for (auto&& [key, value] : top) readTop(reader, std::string(key.str()), value, kind, sweep);
  } catch (const ex::TomlRefusal& refusal) {
    return refusal.message;
  }
  return checkWhole(top, kind, sweep);
}

std::string readSweepFile(const std::string& path, FileKind kind, Sweep& sweep) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!platform::readWholeFile(path, kLargestFile, bytes, error)) return error;
  return readSweepText(std::string(bytes.begin(), bytes.end()), path, kind, sweep);
}

}  // namespace bugsweep
