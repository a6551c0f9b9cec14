/*
 * Runs the trials of a sweep or shard that the database lacks. Workers compute rows and leave them
 * in Finished under its mutex; tick moves them to a batch that only tick and commit touch, and
 * commit inserts that batch in the database. Failures of a trial, a write or an interruption meet
 * in finished.error, where the first one wins and makes the jobs return false. The file, the shard
 * and the stored trials are checked before a thread starts.
 */
#include "sweep_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "results_db.h"
#include "sweep_inputs.h"
#include "sweep_progress.h"
#include "sweep_trial.h"
#include "trial_pool.h"

namespace bugsweep {
namespace {

constexpr auto kTick = std::chrono::milliseconds(100);
constexpr auto kBatchPeriod = std::chrono::milliseconds(500);

// The rows the workers finished, waiting for the next transaction, and the
// first failure.
struct Finished {
  // Guards rows and error, the two fields that the workers share with tick and commit.
  std::mutex mutex;
  std::vector<std::vector<Cell>> rows;
  std::string error;
};

}  // namespace

std::string shardName(const Shard& shard) {
  if (shard.count == 1) return "";
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

std::string runSweep(const SweepRequest& request, SweepOutcome& outcome,
                     const std::function<bool()>& interrupted) {
  outcome = SweepOutcome{};
  SweepInputs inputs;
  if (std::string error = loadSweep(request.sweepPath, FileKind::sweep, inputs); !error.empty()) {
    return error;
  }
  const Sweep& sweep = inputs.sweep;
  // With more shards than trials, the highest shard numbers would have nothing to run.
  if (request.shard.count > sweep.trialCount) {
    return "--shard: " + std::to_string(request.shard.count) + " shards of " +
           std::to_string(sweep.trialCount) + " trials leave some empty";
  }
  if (std::string error = outputNamesInput("--db", request.dbPath, inputs); !error.empty()) {
    return error;
  }
  const Layout layout = sweepLayout(sweep);
  Database db;
  std::vector<int64_t> stored;
  if (std::string error = openResults(request.dbPath, layout,
                                      runInfo(inputs, shardName(request.shard)), db, stored);
      !error.empty()) {
    return error;
  }

  // The shard's trials by position: trial = position x N + K - 1.
  const Shard shard = request.shard;
  outcome.trials = shardSize(shard, sweep.trialCount);
  std::vector<bool> done(size_t(outcome.trials), false);
  for (int64_t trial : stored) {
    // Also keeps the index below in range: a trial of another shard would mark the wrong position.
    if (trial < 0 || trial >= sweep.trialCount || !inShard(shard, trial)) {
      return request.dbPath + " holds a trial " + std::to_string(trial) +
             " that is not of this sweep";
    }
    // Division undoes the formula above: in shard 2/3, position 4 is trial 4 * 3 + 2 - 1 = 13, and
    // 13 / 3 is 4 again.
    done[size_t(trial / shard.count)] = true;
  }
  outcome.before = int64_t(stored.size());
  std::vector<int64_t> todo;
  for (int64_t position = 0; position < outcome.trials; ++position) {
    if (!done[size_t(position)]) todo.push_back(position * shard.count + shard.index - 1);
  }
  done = {};

  // No more threads than trials to run, but at least one: 8 requested for 3 trials gives 3, and
  // for none gives 1.
  const int threads =
      std::max(1, int(std::min<int64_t>(request.threads > 0 ? request.threads : availableCores(),
                                        std::max<int64_t>(1, int64_t(todo.size())))));
  outcome.threads = threads;
  // Each thread's workspace on its own, away from the others' cache lines.
  std::vector<std::unique_ptr<TrialWorkspace>> workspaces;
  for (int t = 0; t < threads; ++t) workspaces.push_back(std::make_unique<TrialWorkspace>());
  Finished finished;
  std::vector<std::vector<Cell>> batch;
  std::string writeError;
  int64_t written = 0;
  auto lastCommit = std::chrono::steady_clock::now();
  SweepProgress progress;
  startSweepProgress(progress, outcome.before, outcome.trials);

  // The trial runs outside the lock, on the worker's own workspace, and only reads the sweep and
  // the loaded trial. A row that finishes after another trial's failure is still kept, but the job
  // then returns false.
  auto job = [&](int worker, size_t index) {
    const TrialPoint point = trialPoint(sweep, todo[index]);
    TrialWorkspace& work = *workspaces[size_t(worker)];
    bug::experiments::Metrics metrics;
    const std::string error = runTrialAt(sweep, *inputs.loaded, point, work, metrics);
    std::vector<Cell> row = error.empty() ? trialRow(sweep, point, metrics) : std::vector<Cell>{};
    std::lock_guard lock(finished.mutex);
    if (!error.empty()) {
      if (finished.error.empty())
        finished.error = "trial " + std::to_string(point.trial) + ": " + error;
      return false;
    }
    finished.rows.push_back(std::move(row));
    return finished.error.empty();
  };
  auto commit = [&] {
    // After a failed write nothing more is inserted, and the batch stays uncounted in written.
    if (batch.empty() || !writeError.empty()) return;
    writeError = insertRows(db, layout, batch);
    if (!writeError.empty()) {
      std::lock_guard lock(finished.mutex);
      // Passes the failure to the workers, whose jobs return false from here on.
      if (finished.error.empty()) finished.error = writeError;
      return;
    }
    written += int64_t(batch.size());
    batch.clear();
    lastCommit = std::chrono::steady_clock::now();
  };
  auto tick = [&] {
    const bool stop = interrupted && interrupted();
    {
      std::lock_guard lock(finished.mutex);
      if (stop && finished.error.empty()) finished.error = "interrupted";
      for (std::vector<Cell>& row : finished.rows) batch.push_back(std::move(row));
      finished.rows.clear();
    }
    // Outside the block above because commit may lock the same mutex, which a thread must not lock
    // twice.
    if (std::chrono::steady_clock::now() - lastCommit >= kBatchPeriod) commit();
    showSweepProgress(progress, written + int64_t(batch.size()));
  };
  runPool(todo.size(), threads, job, tick, kTick);
  // Writes what tick has batched since the last commit. Rows still in finished.rows would not be
  // included, so the pool's last tick must follow its last job.
  commit();
  endSweepProgress(progress, written);
  // Counts rows inserted, not trials computed, so it holds after a failed write too.
  outcome.ran = written;
  outcome.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.start).count();
  return finished.error;
}

}  // namespace bugsweep
