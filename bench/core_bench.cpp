// Ticks per second of the simulation core: network plus body for the empty
// network, the 37-neuron walker and the full tables, and the network update
// alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "fastest_run.h"
#include "scenes/scenes.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/core/trial.h"
#include "simulator/network/network_update.h"

namespace {

using bug::Trial;

enum class Scene { empty, walker, full };

std::unique_ptr<Trial> startScene(Scene scene) {
  auto sim = std::make_unique<Trial>();
  if (scene == Scene::walker) bug::scenes::buildFeatureNetwork(*sim);
  if (scene == Scene::full) bug::scenes::buildFullTables(*sim);
  bug::scenes::buildArena(*sim);
  bug::seedRandom(sim->random, 1);
  bug::LinkError error;
  if (!bug::startTrial(*sim, error)) std::abort();
  return sim;
}

// Keeps the bug alive and in its start pose, outside the timed loop, every
// so many ticks, so that every tick measured is a live one.
void refresh(Trial& sim, const bug::BugState& start) {
  sim.world.energy = 999.0f;
  sim.world.bug.x = start.x;
  sim.world.bug.y = start.y;
}

void tickWithBody(benchmark::State& state, Scene scene) {
  auto sim = startScene(scene);
  const bug::BugState start = sim->world.bug;
  int ticks = 0;
  for (auto _ : state) {
    if (++ticks == 10000) {
      ticks = 0;
      refresh(*sim, start);
    }
    benchmark::DoNotOptimize(bug::stepTrial(*sim));
  }
  state.counters["ticks/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["neurons+connections"] = sim->network.neuronCount + sim->network.connectionCount;
}

void networkUpdateOnly(benchmark::State& state, Scene scene) {
  auto sim = startScene(scene);
  for (auto _ : state) {
    bug::updateNetwork(*sim);
    benchmark::ClobberMemory();
  }
  state.counters["ticks/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void WholeLifeWithoutFood(benchmark::State& state) {
  for (auto _ : state) {
    auto sim = startScene(Scene::walker);
    sim->world.patchCount = 0;
    int ticks = 1;
    while (bug::stepTrial(*sim) == 0) ++ticks;
    if (ticks != 15984) state.SkipWithError("the bug should live 15984 ticks");
  }
}

}  // namespace

BENCHMARK_CAPTURE(tickWithBody, empty, Scene::empty)->Apply(addFastestRun);
BENCHMARK_CAPTURE(tickWithBody, walker37, Scene::walker)->Apply(addFastestRun);
BENCHMARK_CAPTURE(tickWithBody, full200, Scene::full)->Apply(addFastestRun);
BENCHMARK_CAPTURE(networkUpdateOnly, walker37, Scene::walker)->Apply(addFastestRun);
BENCHMARK_CAPTURE(networkUpdateOnly, full200, Scene::full)->Apply(addFastestRun);
BENCHMARK(WholeLifeWithoutFood)->Unit(benchmark::kMillisecond)->Apply(addFastestRun);
