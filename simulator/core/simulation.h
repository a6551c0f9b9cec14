// One simulation: the network tables, the world and bug, the body values, the
// run settings and the random generator. The core's free functions take it by
// reference; a program holds one, tests and batch runs may hold many.
#pragma once

#include <string>

#include "simulator/body/body_cache.h"
#include "simulator/body/body_values.h"
#include "simulator/body/world.h"
#include "simulator/network/network_plan.h"
#include "simulator/network/random.h"
#include "simulator/network/records.h"
#include "simulator/core/run_settings.h"

namespace bug {

inline constexpr float timeStep = 0.005f;  // seconds per tick

struct Simulation {
  Network network;
  World world = startWorld();
  BodyValues body{};
  RunSettings settings;
  Random random;
  // The network's shape for the run, taken by linkNetwork: edits to names,
  // lists, intrinsic links, sensory functions or motor types take effect at
  // the next link, as the names do. A plan not yet taken, or taken from other
  // counts, is taken by the next tick.
  NetworkPlan plan;
  BodyCache bodyCache;
};

// A name the linking step could not resolve: the message and the hint that
// the simulator shows on rows 1 and 2.
struct LinkError {
  std::string message;
  std::string hint;
};

// Resolves connection and plot names to slots and chooses iextNeuron.
// Returns false with error filled at the first unresolved name.
bool linkNetwork(Simulation& sim, LinkError& error);
void resetIntrinsicCurrents(Simulation& sim);
void prepareBodyForRun(Simulation& sim);
void resetNeuronStates(Simulation& sim);
// One tick: network update, body mechanics, senses, feeding, energy. Returns
// 1 when the bug has died.
int16_t simulationTick(Simulation& sim);

}  // namespace bug
