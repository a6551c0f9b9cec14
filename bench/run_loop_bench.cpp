// The run loop's speed at the unpaced pace with the default screen (plots
// shown, redraw interval 2) against the headless step sequence that bugrun
// runs, both on the example walker in its arena, walking with 4 nA into its
// command neuron, with its own plot slots.
#include <benchmark/benchmark.h>

#include <memory>

#include "fastest_run.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "scenes/scenes.h"
#include "simulator/core/trial.h"
#include "simulator/run/pace.h"
#include "simulator/run/simulate.h"

namespace {

std::unique_ptr<bug::Trial> walkerInArena() {
  auto sim = std::make_unique<bug::Trial>();
  bug::scenes::loadExample(*sim, "walker");
  bug::scenes::driveCommandNeuron(*sim, 4.0f);
  bug::seedRandom(sim->random, 7);
  sim->world.energy = 1e9f;
  return sim;
}

void BM_HeadlessSteps(benchmark::State& state) {
  auto sim = walkerInArena();
  bug::LinkError error;
  if (!bug::startTrial(*sim, error)) state.SkipWithError(error.message.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(bug::stepTrial(*sim));
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessSteps)->Apply(addFastestRun);

// One continuous run of ticksPerRun ticks per iteration, started with Enter
// and stopped with Space, as a user does at the max pace.
void BM_ContinuousRunMaxPace(benchmark::State& state) {
  const int ticksPerRun = static_cast<int>(state.range(0));
  auto sim = walkerInArena();
  bug::ScreenSettings settings;
  settings.pace = bug::kUnpaced;
  platform::HeadlessBackend backend;
  auto platform = std::make_unique<platform::Platform>(backend);
  for (auto _ : state) {
    backend.pushKey(platform::kKeyEnter);
    backend.pushIdle(ticksPerRun - 1);
    backend.pushKey(platform::kKeySpace);
    backend.pushKey(platform::kKeyEsc);
    benchmark::DoNotOptimize(bug::simulate(*platform, *sim, settings, ""));
  }
  state.counters["ticks/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * ticksPerRun, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ContinuousRunMaxPace)->Arg(20000)->Unit(benchmark::kMillisecond)->Apply(addFastestRun);

}  // namespace
