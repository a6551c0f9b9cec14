// The body's half of the tick alone: the example walker's network outputs of
// 10 000 ticks (walking with 4 nA into its command neuron) are recorded once, then replayed through the body (mechanics, energy,
// senses and the step's redraw copy) from the same start, so that every
// replay follows the walker's own trajectory without the network's cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "fastest_run.h"
#include "scenes/scenes.h"
#include "simulator/body/body_mechanics.h"
#include "simulator/body/senses.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/core/trial.h"
#include "simulator/network/network_update.h"

namespace {

using bug::Trial;

constexpr int kTicks = 10000;

// What the network leaves for the body in one tick.
struct NetworkOutput {
  double forwardForce[bug::kLegCount];
  double backwardForce[bug::kLegCount];
  double lateralForce[bug::kLegCount];
  int16_t footDown[bug::kLegCount];
  int16_t mouthState;
  int16_t contactHold[bug::kSideCount];
};

struct BodyStart {
  bug::World world;
  bug::BodyValues body;
  bug::BodyCache cache;
};

struct Recording {
  BodyStart start;
  std::vector<NetworkOutput> outputs;
  bug::BugState end;  // the bug after the last recorded tick
};

Recording recordWalker() {
  auto sim = std::make_unique<Trial>();
  bug::scenes::loadExample(*sim, "walker");
  bug::scenes::driveCommandNeuron(*sim, 4.0f);
  bug::seedRandom(sim->random, 1);
  bug::LinkError error;
  if (!bug::startTrial(*sim, error)) std::abort();
  Recording r{{sim->world, sim->body, sim->bodyCache}, {}, {}};
  int16_t stepCount = 0;
  for (int t = 0; t < kTicks; ++t) {
    bug::startBodyTick(sim->world.bug, sim->body);
    bug::updateNetwork(*sim);
    NetworkOutput out{};
    for (int i = 0; i < bug::kLegCount; ++i) {
      out.forwardForce[i] = sim->body.forwardForce[i];
      out.backwardForce[i] = sim->body.backwardForce[i];
      out.lateralForce[i] = sim->body.lateralForce[i];
      out.footDown[i] = sim->world.bug.footDown[i];
    }
    out.mouthState = sim->world.bug.mouthState;
    out.contactHold[0] = sim->body.contactHold[0];
    out.contactHold[1] = sim->body.contactHold[1];
    r.outputs.push_back(out);
    // The rest of the tick and step, as the headless run does them.
    const bug::Direction heading = bug::moveBody(sim->world, sim->body, sim->bodyCache);
    if (bug::spendEnergy(sim->world)) std::abort();
    bug::updateSenses(sim->world, sim->body, sim->bodyCache, heading,
                      sim->settings.displayInterval);
    stepCount = static_cast<int16_t>(stepCount + 1);
    if (bug::isRedrawStep(stepCount, sim->settings.displayInterval))
      sim->world.drawnBug = sim->world.bug;
  }
  r.end = sim->world.bug;
  return r;
}

void applyOutput(Trial& sim, const NetworkOutput& out) {
  for (int i = 0; i < bug::kLegCount; ++i) {
    sim.body.forwardForce[i] = out.forwardForce[i];
    sim.body.backwardForce[i] = out.backwardForce[i];
    sim.body.lateralForce[i] = out.lateralForce[i];
    sim.world.bug.footDown[i] = out.footDown[i];
  }
  sim.world.bug.mouthState = out.mouthState;
  sim.body.contactHold[0] = out.contactHold[0];
  sim.body.contactHold[1] = out.contactHold[1];
}

void bodyOnly(benchmark::State& state) {
  const Recording recording = recordWalker();
  auto sim = std::make_unique<Trial>();
  for (auto _ : state) {
    sim->world = recording.start.world;
    sim->body = recording.start.body;
    sim->bodyCache = recording.start.cache;
    int16_t stepCount = 0;
    for (const NetworkOutput& out : recording.outputs) {
      bug::startBodyTick(sim->world.bug, sim->body);
      applyOutput(*sim, out);
      const bug::Direction heading = bug::moveBody(sim->world, sim->body, sim->bodyCache);
      benchmark::DoNotOptimize(bug::spendEnergy(sim->world));
      bug::updateSenses(sim->world, sim->body, sim->bodyCache, heading,
                        sim->settings.displayInterval);
      stepCount = static_cast<int16_t>(stepCount + 1);
      if (bug::isRedrawStep(stepCount, sim->settings.displayInterval)) {
        sim->world.drawnBug = sim->world.bug;
      }
    }
    const bug::BugState& end = sim->world.bug;
    if (end.x != recording.end.x || end.y != recording.end.y ||
        end.heading != recording.end.heading) {
      state.SkipWithError("the replay left the recorded trajectory");
    }
  }
  state.SetItemsProcessed(state.iterations() * kTicks);
  state.counters["ns/tick"] =
      benchmark::Counter(double(state.iterations()) * kTicks,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(bodyOnly)->Name("bodyOnly/walker")->Unit(benchmark::kMicrosecond)->Apply(addFastestRun);
