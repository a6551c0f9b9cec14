// The cost of an experiment per tick, against the plain tick of the example
// walker (4 nA into CMD, in its own arena): the tick through an experiment
// without changes, the tick with four perturbations acting (a pulse, a
// clamp, a lesion and a lifted leg), and the tick with the metrics of a
// window recorded.
#include <benchmark/benchmark.h>

#include <memory>

#include "fastest_run.h"
#include "scenes/scenes.h"
#include "simulator/core/trial.h"
#include "simulator/experiments/experiment.h"
#include "simulator/experiments/metrics.h"

namespace {

namespace ex = bug::experiments;

enum class Mode { plain, noChanges, perturbed, recorded };

constexpr int64_t kRunTicks = 10000;

struct Bench {
  std::unique_ptr<bug::Trial> trial = std::make_unique<bug::Trial>();
  ex::Experiment experiment;
  ex::ExperimentRun run;
};

std::unique_ptr<Bench> startWalker(Mode mode) {
  auto bench = std::make_unique<Bench>();
  bug::Trial& trial = *bench->trial;
  bug::scenes::loadExample(trial, "walker");
  bug::scenes::driveCommandNeuron(trial, 4.0f);
  bug::seedRandom(trial.random, 1);
  bench->experiment.runTicks = kRunTicks;
  if (mode == Mode::perturbed) {
    const std::pair<ex::ChangeKind, const char*> changes[] = {{ex::ChangeKind::pulse, "CMD=1@0"},
                                                              {ex::ChangeKind::clamp, "BAR3=2"},
                                                              {ex::ChangeKind::lesion, "FAL2"},
                                                              {ex::ChangeKind::lift, "R2"}};
    for (const auto& [kind, text] : changes) {
      ex::Change change;
      if (!ex::readChange(kind, "", text, trial.network, kRunTicks, change).empty()) std::abort();
      ex::addChange(bench->experiment, change);
    }
  }
  ex::prepareExperiment(trial, bench->experiment, bench->run);
  bug::LinkError error;
  if (!bug::startTrial(trial, error)) std::abort();
  return bench;
}

void walkerTick(benchmark::State& state, Mode mode) {
  auto bench = startWalker(mode);
  bug::Trial& trial = *bench->trial;
  const bug::BugState start = trial.world.bug;
  ex::WindowRecorder recorder;
  recorder.window = {0, INT64_MAX};
  int64_t tick = 0;
  bug::LinkError error;
  for (auto _ : state) {
    if (tick == kRunTicks) {
      // Outside the measured ticks: the bug back alive at its start, and
      // the experiment and the window from their beginning.
      state.PauseTiming();
      tick = 0;
      trial.world.energy = 999.0f;
      trial.world.bug.x = start.x;
      trial.world.bug.y = start.y;
      bench->run.next = 0;
      recorder = ex::WindowRecorder{};
      recorder.window = {0, INT64_MAX};
      state.ResumeTiming();
    }
    if (mode != Mode::plain) ex::beforeTick(trial, bench->experiment, bench->run, tick, error);
    benchmark::DoNotOptimize(bug::stepTrial(trial));
    ++tick;
    if (mode == Mode::recorded) ex::recordTick(recorder, tick, ex::observe(trial), false);
  }
  state.counters["ticks/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(walkerTick, plain, Mode::plain)->Apply(addFastestRun);
BENCHMARK_CAPTURE(walkerTick, experimentWithoutChanges, Mode::noChanges)->Apply(addFastestRun);
BENCHMARK_CAPTURE(walkerTick, fourPerturbations, Mode::perturbed)->Apply(addFastestRun);
BENCHMARK_CAPTURE(walkerTick, metricsRecorded, Mode::recorded)->Apply(addFastestRun);
