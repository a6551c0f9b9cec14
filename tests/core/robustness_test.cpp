// Networks and arenas drawn at random from ordinary and extreme values: a run
// must never leave a NaN or an infinity in a state, a force or the bug.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "scenes/scenes.h"
#include "simulator/core/trial.h"

namespace bug {
namespace {

// Every random choice of a scene comes from this one engine, so the seed and the order of the
// calls fix the scenes. Adding, removing or moving a draw changes everything drawn after it, in
// later scenes too.
struct Draw {
  std::mt19937 engine;

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
  // One call in four returns an extreme; the others scale the ordinary size by a factor from -2 up
  // to 3. An ordinary 1e-6 thus gives values between -2e-6 and 3e-6, about two in five of them
  // negative.
  float value(float ordinary) {
    const float inf = std::numeric_limits<float>::infinity();
    const float extremes[] = {0.0f,  -0.0f,  1e-45f, -1e-30f, 1e30f,        -1e30f,
                              3e38f, -3e38f, inf,    -inf,    std::nanf("")};
    // The upper index 10 must match the eleven entries of the table.
    return between(0, 3) == 0 ? extremes[between(0, 10)]
                              : ordinary * std::uniform_real_distribution<float>(-2, 3)(engine);
  }
};

// Fills the network, arena and settings but links nothing: connections hold names until startTrial
// resolves them. A connection may therefore name a neuron that a later pass of the loop adds.
void buildRandom(Trial& sim, Draw& draw) {
  Network& net = sim.network;
  const char* names[] = {"AL1", "BL2", "CL3", "DR1", "ER2", "FR3", "GL", "HR", "I", "J9"};
  // The upper bound is the number of names; more neurons would read past the array.
  const int neurons = draw.between(1, 10);
  for (int i = 0; i < neurons; ++i) {
    int16_t slot = scenes::addNeuron(net, names[i], draw.value(1e-6f), draw.value(1e-8f),
                                     draw.value(0.01f), draw.value(0.1f), draw.value(100.0f));
    Neuron& n = net.neurons[slot];
    // The range goes past the usable codes at both ends: -1 and 7 must give no sensory current.
    n.sensoryFunction = static_cast<int16_t>(draw.between(-1, 7));
    n.sensoryParam1 = draw.value(1e-9f);
    n.sensoryParam2 = draw.value(1e-9f);
    n.motorType = static_cast<int16_t>(draw.between(-1, 3));
    n.motorSubtype = static_cast<int16_t>(draw.between(-1, 3));
    n.motorParam = draw.value(2.0f);
    if (draw.between(0, 1)) {
      IntrinsicCurrent& b =
          scenes::addIntrinsic(net, slot, static_cast<int16_t>(draw.between(0, 2)));
      b.LIC = draw.value(1e-9f);
      b.HIC = draw.value(5e-9f);
      b.lowParam1 = draw.value(0.01f);
      b.lowParam2 = draw.value(0.3f);
      b.lowParam3 = draw.value(10.0f);
      b.highParam1 = draw.value(0.1f);
      b.highParam2 = draw.value(0.3f);
    }
    for (int c = draw.between(0, 4); c > 0; --c) {
      // Both names come from the first `neurons` entries, so they exist once the loop ends and
      // linking can succeed. A neuron may be its own sender.
      scenes::addConnection(net, slot, names[draw.between(0, neurons - 1)], draw.value(2e-9f),
                            static_cast<int16_t>(draw.between(0, 3)),
                            names[draw.between(0, neurons - 1)], draw.value(1e-9f),
                            static_cast<int16_t>(draw.between(0, 1)));
    }
  }
  World& world = sim.world;
  world.bug.x = static_cast<float>(draw.between(80, 880));
  world.bug.y = static_cast<float>(draw.between(80, 820));
  world.bug.heading = static_cast<float>(draw.between(0, 359) * 3.14159 / 180);
  world.patchCount = static_cast<int16_t>(draw.between(0, 3));
  // Each slot is filled whatever the count says, so slots beyond patchCount hold stray patches
  // that the run must ignore. Sizes reach down to -50 because eating can take a patch below zero.
  for (FoodPatch& p : world.foodPatches) {
    p = {static_cast<int16_t>(draw.between(0, 956)), static_cast<int16_t>(draw.between(0, 902)),
         static_cast<int16_t>(draw.between(-50, 5000))};
  }
  world.blockCount = static_cast<int16_t>(draw.between(0, 9));
  for (Block& b : world.blocks) {
    b = {static_cast<int16_t>(draw.between(0, 760)), static_cast<int16_t>(draw.between(0, 805))};
  }
  // Gives a power of two from 2 (2 << 0) to 64 (2 << 5).
  sim.settings.displayInterval = static_cast<int16_t>(2 << draw.between(0, 5));
  sim.settings.iextNeuron = static_cast<int16_t>(draw.between(-1, neurons - 1));
  sim.settings.Iext = static_cast<float>(draw.between(-99, 99));
}

bool finite(double x) {
  return std::isfinite(x);
}

TEST(Robustness, RandomExtremeNetworksStayFinite) {
  Draw draw{std::mt19937(20251220)};
  for (int scene = 0; scene < 300; ++scene) {
    SCOPED_TRACE(scene);
    auto sim = std::make_unique<Trial>();
    buildRandom(*sim, draw);
    seedRandom(sim->random, static_cast<uint32_t>(scene));
    LinkError error;
    ASSERT_TRUE(startTrial(*sim, error)) << error.message;
    // Set after the start, so the run uses this neuron whatever the start left in the setting; -1
    // matches no slot.
    const int16_t iext = static_cast<int16_t>(draw.between(-1, sim->network.neuronCount - 1));
    sim->settings.iextNeuron = iext;
    for (int t = 0; t < 400; ++t) {
      // Refilled before each step so that the bug does not starve, since a dead trial stops
      // advancing and the later checks would look at a frozen state.
      sim->world.energy = 999.0f;
      stepTrial(*sim);
      const Network& net = sim->network;
      for (int i = 0; i < net.neuronCount; ++i) {
        const NeuronState s = neuronState(net, i);
        ASSERT_TRUE(finite(s.V) && finite(s.Vprev) && finite(s.F) && finite(s.Fprev) && finite(s.I))
            << "tick " << t << " slot " << i;
      }
      for (int k = 0; k < net.intrinsicCount; ++k) {
        ASSERT_TRUE(finite(net.intrinsics[k].timer));
        // Only NaN is ruled out here: an infinite duration is a proper value, meaning a low phase
        // that no timer ends.
        ASSERT_FALSE(std::isnan(net.intrinsics[k].phaseDuration));
      }
      const BugState& bug = sim->world.bug;
      const BodyValues& body = sim->body;
      ASSERT_TRUE(finite(bug.x) && finite(bug.y) && finite(bug.heading)) << t;
      for (int leg = 0; leg < 6; ++leg) {
        ASSERT_TRUE(finite(bug.footX[leg]) && finite(bug.footY[leg]) && finite(body.legAngle[leg]))
            << t;
        ASSERT_TRUE(finite(body.forwardForce[leg]) && finite(body.backwardForce[leg]) &&
                    finite(body.lateralForce[leg]));
      }
      ASSERT_TRUE(finite(body.mouthOdor) && finite(body.antennaOdor[0]) &&
                  finite(body.antennaOdor[1]) && finite(body.contactAngle[0]) &&
                  finite(body.contactAngle[1]));
      for (float r : body.patchRadius) ASSERT_TRUE(finite(r));
    }
  }
}

}  // namespace
}  // namespace bug
