/*
 * Runs an evolutionary search against a results database and writes the best network found. Each
 * generation is made again from the sweep, individuals already in the database take their stored
 * fitness, and the others run on a pool of threads. The new rows are inserted before the next
 * generation is bred, so a search that stopped can be taken up after its last inserted generation.
 * The best individual is tracked over all generations, then prepared once more to get its network,
 * which goes out as .nrn and .net with a bugrun command that repeats its run.
 */
#include "evolve_run.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "command_line.h"
#include "evolution.h"
#include "platform/atomic_file.h"
#include "platform/same_file.h"
#include "results_db.h"
#include "simulator/files/network_text.h"
#include "simulator/files/neuron_file.h"
#include "sweep_inputs.h"
#include "sweep_progress.h"
#include "sweep_trial.h"
#include "trial_pool.h"

namespace bugsweep {
namespace {

namespace ex = bug::experiments;

constexpr auto kTick = std::chrono::milliseconds(100);

// The columns stand in the order in which individualRow fills its cells; change the two together.
// The metrics must stay last, because takeStored cuts them off the end of a row.
Layout evolutionLayout(const Sweep& sweep) {
  Layout layout{"evolution",
                "evolution_file",
                "individuals",
                "individual",
                {{"generation", ColumnType::integer},
                 {"member", ColumnType::integer},
                 {"parent", ColumnType::integer},
                 {"seed", ColumnType::integer}}};
  appendAxisColumns(sweep, layout.columns);
  layout.columns.push_back({"fitness", ColumnType::real});
  for (const Column& column : metricColumns()) layout.columns.push_back(column);
  return layout;
}

// The fitness as ranked, and as stored: the metric (none without a number or
// with another gait than the one required), negated for ranking when
// minimised.
std::optional<double> fitnessOf(const Search& search, const std::vector<Cell>& metrics) {
  // A required gait is a hard condition: an individual with another gait, or none, gets no fitness
  // and ranks behind those that have one.
  if (search.gait) {
    const auto* gait = std::get_if<std::string>(&metrics[size_t(metricColumn("gait"))]);
    if (!gait || *gait != *search.gait) return std::nullopt;
  }
  std::optional<double> value = numberOf(metrics[size_t(metricColumn(search.fitness))]);
  // Ranking puts the highest first, so a minimised metric of 3 ranks as -3, ahead of -5.
  if (value && search.minimise) *value = -*value;
  return value;
}

// The individual's number serves as its trial number, while the seed is the sweep's for every
// individual, so they differ in their axis values only.
TrialPoint pointOf(const Sweep& sweep, const Individual& one) {
  return {individualNumber(sweep.search, one.generation, one.member), sweep.seed, one.values};
}

std::vector<Cell> individualRow(const Sweep& sweep, const Individual& one,
                                const std::vector<Cell>& metrics) {
  const TrialPoint point = pointOf(sweep, one);
  std::vector<Cell> row = {point.trial, one.generation, one.member};
  if (one.parent) {
    row.emplace_back(*one.parent);
  } else {
    row.emplace_back();
  }
  row.emplace_back(int64_t(sweep.seed));
  appendAxisCells(sweep, point, row);
  const std::optional<double> fitness = fitnessOf(sweep.search, metrics);
  if (fitness) {
    // Undoes the negation, so the database holds the metric as measured.
    row.emplace_back(sweep.search.minimise ? -*fitness : *fitness);
  } else {
    row.emplace_back();
  }
  row.insert(row.end(), metrics.begin(), metrics.end());
  return row;
}

// The individuals of the database by number, checked against the search.
struct Stored {
  std::map<int64_t, std::vector<Cell>> rows;
};

// Finds the individual's stored row and takes its fitness. The row is checked by building it anew
// from the individual and the stored metrics: another seed, parent or axis value gives a different
// row, and the search is refused rather than mixed with foreign results.
std::string takeStored(const Sweep& sweep, const Stored& stored, Individual& one, bool& found,
                       const std::string& dbPath) {
  const auto place = stored.rows.find(individualNumber(sweep.search, one.generation, one.member));
  found = place != stored.rows.end();
  if (!found) return "";
  const std::vector<Cell>& row = place->second;
  const std::vector<Cell> metrics(row.end() - int64_t(metricColumns().size()), row.end());
  if (individualRow(sweep, one, metrics) != row) {
    return dbPath + ": individual " + std::to_string(place->first) +
           " is not the one this search makes; give another --db";
  }
  // Worked out from the metrics again, as the stored fitness column has the sign of the metric and
  // not that of the ranking.
  one.fitness = fitnessOf(sweep.search, metrics);
  return "";
}

struct BestFiles {
  std::string stem;
  platform::AtomicFile network;
  platform::AtomicFile text;
};

// Checks both names and begins both files before any trial runs, so that a bad path is refused at
// once and not after a long search.
std::string beginBestFiles(BestFiles& best, const SweepInputs& inputs, const std::string& dbPath) {
  for (const auto& [file, suffix] :
       {std::pair{&best.network, ".nrn"}, std::pair{&best.text, ".net"}}) {
    const std::string path = best.stem + suffix;
    if (std::string error = outputNamesInput("--best", path, inputs); !error.empty()) return error;
    if (platform::sameFile(path, dbPath)) return "--best " + path + " is the database";
    if (std::string error = platform::beginAtomicFile(*file, path); !error.empty()) return error;
  }
  return "";
}

// Both files are written in full before either is committed, so a failed write replaces neither of
// them.
std::string writeBest(BestFiles& best, const bug::Network& network) {
  const std::vector<uint8_t> bytes = bug::encodeNeuronFile(network);
  const std::string text = bug::networkToText(network);
  if (std::string error = platform::appendAtomicFile(best.network, bytes); !error.empty()) {
    return error;
  }
  if (std::string error = platform::appendAtomicFile(
          best.text, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
      !error.empty()) {
    return error;
  }
  if (std::string error = platform::commitAtomicFile(best.network); !error.empty()) return error;
  return platform::commitAtomicFile(best.text);
}

}  // namespace

std::string defaultBestStem(const std::string& dbPath) {
  const std::string suffix = ".sqlite";
  // The name must be longer than the suffix, so a file called just .sqlite keeps its name.
  // runs.sqlite gives runs-best, and runs.db gives runs.db-best.
  const bool ends = dbPath.size() > suffix.size() &&
                    dbPath.compare(dbPath.size() - suffix.size(), suffix.size(), suffix) == 0;
  return (ends ? dbPath.substr(0, dbPath.size() - suffix.size()) : dbPath) + "-best";
}

std::string runEvolution(const EvolveRequest& request, EvolveOutcome& outcome) {
  outcome = EvolveOutcome{};
  SweepInputs inputs;
  if (std::string error = loadSweep(request.evolvePath, FileKind::evolution, inputs);
      !error.empty()) {
    return error;
  }
  const Sweep& sweep = inputs.sweep;
  const Search& search = sweep.search;
  if (std::string error = outputNamesInput("--db", request.dbPath, inputs); !error.empty()) {
    return error;
  }
  BestFiles best;
  best.stem = request.bestStem.empty() ? defaultBestStem(request.dbPath) : request.bestStem;
  if (std::string error = beginBestFiles(best, inputs, request.dbPath); !error.empty()) {
    return error;
  }
  const Layout layout = evolutionLayout(sweep);
  Database db;
  std::vector<int64_t> numbers;
  if (std::string error = openResults(request.dbPath, layout, runInfo(inputs, ""), db, numbers);
      !error.empty()) {
    return error;
  }
  Stored stored;
  if (!numbers.empty()) {
    std::vector<std::vector<Cell>> rows;
    if (std::string error = readRows(db, layout, rows); !error.empty()) return error;
    for (std::vector<Cell>& row : rows) {
      // The first cell is the individual's number, as individualRow writes it.
      const int64_t number = std::get<int64_t>(row.front());
      stored.rows.emplace(number, std::move(row));
    }
  }

  outcome.individuals = sweep.trialCount;
  outcome.before = int64_t(stored.rows.size());
  const int threads = request.threads > 0 ? request.threads : availableCores();
  // One workspace per worker, reused from trial to trial; a job touches only that of its own
  // worker, so it needs no lock.
  std::vector<std::unique_ptr<TrialWorkspace>> workspaces;
  for (int t = 0; t < threads; ++t) workspaces.push_back(std::make_unique<TrialWorkspace>());
  SweepProgress progress;
  startSweepProgress(progress, outcome.before, outcome.individuals);

  // Kept across generations because parents are not carried over: the last generation can be worse
  // than an earlier one.
  std::optional<Individual> bestOne;
  std::vector<Individual> generation = firstGeneration(sweep);
  for (int64_t g = 0; g < search.generations; ++g) {
    // Breeding ranks the old generation, so each fitness in it, stored or new, must be in place by
    // now.
    if (g > 0) generation = nextGeneration(sweep, generation);
    // The indices of individuals without a stored row. A job's index counts in this list, not in
    // the generation.
    std::vector<size_t> todo;
    for (size_t i = 0; i < generation.size(); ++i) {
      bool found = false;
      if (std::string error = takeStored(sweep, stored, generation[i], found, request.dbPath);
          !error.empty()) {
        return error;
      }
      if (!found) todo.push_back(i);
    }
    // Guards the rows and the failure text, which the workers and the progress display share.
    std::mutex mutex;
    std::vector<std::vector<Cell>> rows;
    std::string failed;
    auto job = [&](int worker, size_t index) {
      Individual& one = generation[todo[index]];
      TrialWorkspace& work = *workspaces[size_t(worker)];
      ex::Metrics metrics;
      // The trial runs outside the lock; only the handing over of its result is serialised.
      const std::string error =
          runTrialAt(sweep, *inputs.loaded, pointOf(sweep, one), work, metrics);
      const std::vector<Cell> cells = metricCells(metrics);
      std::lock_guard lock(mutex);
      if (!error.empty()) {
        // Several workers can fail; the first message is the one reported.
        if (failed.empty())
          failed = "individual " + std::to_string(pointOf(sweep, one).trial) + ": " + error;
        return false;
      }
      one.fitness = fitnessOf(search, cells);
      rows.push_back(individualRow(sweep, one, cells));
      return true;
    };
    auto tick = [&] {
      std::lock_guard lock(mutex);
      // The count of earlier generations plus the rows so far; outcome.ran itself moves on only
      // after the pool has returned.
      showSweepProgress(progress, outcome.ran + int64_t(rows.size()));
    };
    // No more workers than jobs: 3 individuals on 8 threads use 3. The lower bound of 1 covers a
    // generation found whole in the database.
    runPool(todo.size(), std::min<int>(threads, std::max<int>(1, int(todo.size()))), job, tick,
            kTick);
    // A failure gives up the new rows of this generation; those of earlier ones are already
    // inserted.
    if (!failed.empty()) return failed;
    if (std::string error = insertRows(db, layout, rows); !error.empty()) return error;
    outcome.ran += int64_t(rows.size());
    for (const Individual& one : generation) {
      // Strictly greater, so among equals the earliest generation and the lowest member win,
      // whatever order the threads finished in.
      if (one.fitness && (!bestOne || *one.fitness > *bestOne->fitness)) bestOne = one;
    }
  }
  endSweepProgress(progress, outcome.ran);
  outcome.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.start).count();
  closeDatabase(db);
  if (!bestOne) {
    return "no individual had a fitness" +
           (search.gait ? " in the gait " + *search.gait : std::string()) +
           "; no best network written";
  }

  // The search keeps values and not networks, so the winner's network is built again from its
  // values.
  TrialWorkspace work;
  const TrialOptions options = trialOptions(sweep, *inputs.loaded, pointOf(sweep, *bestOne));
  if (std::string error = prepareTrial(sweep, *inputs.loaded, options, work); !error.empty()) {
    return error;
  }
  if (std::string error = writeBest(best, work.trial->network); !error.empty()) return error;
  // The best's run: its network file carries its --set and --weight changes.
  TrialOptions rest = options;
  rest.sets.clear();
  rest.weights.clear();
  std::vector<std::string> command = {"bugrun"};
  // A copy of the sweep that names the written network, so that the printed command reads that
  // file in place of the sweep's own.
  Sweep bestSweep = sweep;
  bestSweep.network = best.stem + ".nrn";
  for (std::string& word : bugrunArguments(bestSweep, rest)) command.push_back(std::move(word));
  const double shown = search.minimise ? -*bestOne->fitness : *bestOne->fitness;
  outcome.best = "best: individual " +
                 std::to_string(individualNumber(search, bestOne->generation, bestOne->member)) +
                 " of generation " + std::to_string(bestOne->generation) + ", " + search.fitness +
                 " " + decimalText(shown) + "; written to " + best.stem + ".nrn and " + best.stem +
                 ".net\n  " + shellLine(command) + "\n";
  return "";
}

}  // namespace bugsweep
