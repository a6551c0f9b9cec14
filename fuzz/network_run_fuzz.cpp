// Any network a file can hold runs: decoded, linked (when its names resolve)
// and run for 200 ticks in the start-up arena, it must keep every state
// finite and touch no memory beyond its tables.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "simulator/core/trial.h"
#include "simulator/files/neuron_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto sim = std::make_unique<bug::Trial>();
  if (bug::decodeNeuronFile({data, size}, sim->network).status != bug::ReadStatus::ok) return 0;
  bug::seedRandom(sim->random, 1);
  sim->settings.Iext = 5.0f;
  bug::LinkError error;
  if (!bug::startTrial(*sim, error)) return 0;
  for (int t = 0; t < 200 && bug::stepTrial(*sim) == 0; ++t) {
    const bug::NeuronStates& s = sim->network.states;
    for (int i = 0; i < sim->network.neuronCount; ++i) {
      if (!std::isfinite(s.V[i]) || !std::isfinite(s.F[i]) || !std::isfinite(s.I[i])) std::abort();
    }
  }
  return 0;
}
