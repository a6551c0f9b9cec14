// A sweep's speed in bug-ticks per second: the example walker, 1000 trials of
// 20 simulated seconds with the command current drawn from 0 to 4 nA, run by
// bugsweep on one thread and on eight, against the same trials as separate
// bugrun processes one after another (the first 100 of them); and 1000 trials
// at 2 nA on one thread against one long bugrun at 2 nA of the same total
// length (20000 s), with and without its metrics. The sweeps write the
// metrics into their database. Compare the rows of one run with
// --benchmark_enable_random_interleaving, which interleaves the repetitions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bugsweep/sweep_inputs.h"
#include "bugsweep/sweep_run.h"
#include "bugsweep/sweep_trial.h"
#include "fastest_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/spawn_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kTrials = 1000;
constexpr int64_t kTicksPerTrial = 4000;  // 20 s
constexpr int64_t kProcesses = 100;

// A scratch folder holding the two sweep files.
struct Folder : bug::test::ScratchDir {
  Folder() {
    for (const auto& [name, vary] :
         {std::pair{"sweep.toml", "[0, 4]"}, std::pair{"fixed.toml", "{ values = [2] }"}}) {
      std::ofstream(dir / name) << "network = \"" << EXAMPLES_BUILD_DIR << "/walker.nrn\"\n"
                                << "environment = \"" << EXAMPLES_BUILD_DIR << "/walker.env\"\n"
                                << "seconds = 20\nseed = 1\ntrials = " << kTrials
                                << "\n[vary]\n\"iext.CMD\" = " << vary << "\n";
    }
  }
};

void runProgram(const std::vector<std::string>& words) {
  pid_t pid = -1;
  if (bug::test::spawnProgram(words, "/dev/null", "", pid) != 0) std::abort();
  if (bug::test::waitFor(pid) != 0) std::abort();
}

void setRate(benchmark::State& state, int64_t bugTicks) {
  state.counters["bug-ticks/s"] = benchmark::Counter(double(bugTicks) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// Arguments: the threads, and 1 for the trials at 2 nA.
void BM_Sweep(benchmark::State& state) {
  const Folder folder;
  const int threads = int(state.range(0));
  const std::string sweep = folder.file(state.range(1) == 1 ? "fixed.toml" : "sweep.toml");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(folder.file("results.sqlite"));
    state.ResumeTiming();
    bugsweep::SweepOutcome outcome;
    const std::string error =
        bugsweep::runSweep({sweep, folder.file("results.sqlite"), threads, {}}, outcome);
    if (!error.empty() || outcome.ran != kTrials) state.SkipWithError(error.c_str());
  }
  setRate(state, kTrials * kTicksPerTrial);
}
BENCHMARK(BM_Sweep)
    ->ArgNames({"threads", "at2nA"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(addFastestRun);

// The sweep's first trials, each a bugrun process with its options.
void BM_BugrunProcesses(benchmark::State& state) {
  const Folder folder;
  bugsweep::SweepInputs inputs;
  if (!bugsweep::loadSweep(folder.file("sweep.toml"), bugsweep::FileKind::sweep, inputs).empty()) {
    state.SkipWithError("the sweep does not load");
    return;
  }
  std::vector<std::vector<std::string>> commands;
  for (int64_t k = 0; k < kProcesses; ++k) {
    const bugsweep::TrialPoint point = bugsweep::trialPoint(inputs.sweep, k);
    std::vector<std::string> words = {BUGRUN_PATH};
    for (std::string& word : bugsweep::bugrunArguments(
             inputs.sweep, bugsweep::trialOptions(inputs.sweep, *inputs.loaded, point))) {
      words.push_back(std::move(word));
    }
    words.insert(words.end(), {"--metrics", folder.file("trial.json")});
    commands.push_back(words);
  }
  for (auto _ : state) {
    for (const std::vector<std::string>& command : commands) runProgram(command);
  }
  setRate(state, kProcesses * kTicksPerTrial);
}
BENCHMARK(BM_BugrunProcesses)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply(addFastestRun);

// One bugrun as long as the whole sweep, with and without its metrics.
void BM_LongBugrun(benchmark::State& state) {
  const Folder folder;
  std::vector<std::string> command = {BUGRUN_PATH,
                                      EXAMPLES_BUILD_DIR "/walker.nrn",
                                      EXAMPLES_BUILD_DIR "/walker.env",
                                      "--ticks",
                                      std::to_string(kTrials * kTicksPerTrial),
                                      "--energy",
                                      "1e9",
                                      "--seed",
                                      "1",
                                      "--iext",
                                      "CMD=2"};
  if (state.range(0) == 1) command.insert(command.end(), {"--metrics", folder.file("long.json")});
  for (auto _ : state) runProgram(command);
  setRate(state, kTrials * kTicksPerTrial);
}
BENCHMARK(BM_LongBugrun)
    ->ArgName("metrics")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(addFastestRun);

}  // namespace
