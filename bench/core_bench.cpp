// Ticks per second of the simulation core: network plus body for the empty
// network, the example walker, the 37-neuron feature network and the full
// tables, and the network update alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "fastest_run.h"
#include "scenes/scenes.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/core/trial.h"

namespace {

using bug::Trial;

enum class Scene { empty, walker, features, full };

// The walker walks in its own arena with 4 nA into its command neuron; the
// code scenes stand in the three-patch arena.
std::unique_ptr<Trial> startScene(Scene scene) {
  auto trial = std::make_unique<Trial>();
  if (scene == Scene::walker) {
    bug::scenes::loadExample(*trial, "walker");
    bug::scenes::driveCommandNeuron(*trial, 4.0f);
  } else {
    if (scene == Scene::features) bug::scenes::buildFeatureNetwork(*trial);
    if (scene == Scene::full) bug::scenes::buildFullTables(*trial);
    bug::scenes::buildArena(*trial);
  }
  bug::seedRandom(trial->random, 1);
  bug::LinkError error;
  if (!bug::startTrial(*trial, error)) std::abort();
  return trial;
}

// Keeps the bug alive and in its start pose, outside the timed loop, every
// so many ticks, so that every tick measured is a live one.
void refresh(Trial& trial, const bug::BugState& start) {
  trial.world.energy = 999.0f;
  trial.world.bug.x = start.x;
  trial.world.bug.y = start.y;
}

void tickWithBody(benchmark::State& state, Scene scene) {
  auto trial = startScene(scene);
  const bug::BugState start = trial->world.bug;
  int ticks = 0;
  for (auto _ : state) {
    if (++ticks == 10000) {
      ticks = 0;
      refresh(*trial, start);
    }
    benchmark::DoNotOptimize(bug::stepTrial(*trial));
  }
  state.counters["ticks/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["neurons+connections"] =
      trial->network.neuronCount + trial->network.connectionCount;
}

void networkUpdateOnly(benchmark::State& state, Scene scene) {
  auto trial = startScene(scene);
  for (auto _ : state) {
    bug::updateNetwork(*trial);
    benchmark::ClobberMemory();
  }
  state.counters["ticks/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void WholeLifeWithoutFood(benchmark::State& state) {
  for (auto _ : state) {
    auto trial = startScene(Scene::walker);
    trial->world.patchCount = 0;
    int ticks = 1;
    while (bug::stepTrial(*trial) == 0) ++ticks;
    if (ticks != 15984) state.SkipWithError("the bug should live 15984 ticks");
  }
}

}  // namespace

BENCHMARK_CAPTURE(tickWithBody, empty, Scene::empty)->Apply(addFastestRun);
BENCHMARK_CAPTURE(tickWithBody, walker, Scene::walker)->Apply(addFastestRun);
BENCHMARK_CAPTURE(tickWithBody, features37, Scene::features)->Apply(addFastestRun);
BENCHMARK_CAPTURE(tickWithBody, full200, Scene::full)->Apply(addFastestRun);
BENCHMARK_CAPTURE(networkUpdateOnly, walker, Scene::walker)->Apply(addFastestRun);
BENCHMARK_CAPTURE(networkUpdateOnly, features37, Scene::features)->Apply(addFastestRun);
BENCHMARK_CAPTURE(networkUpdateOnly, full200, Scene::full)->Apply(addFastestRun);
BENCHMARK(WholeLifeWithoutFood)->Unit(benchmark::kMillisecond)->Apply(addFastestRun);
