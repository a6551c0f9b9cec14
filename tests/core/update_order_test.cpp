// The update takes each kind of current for all neurons before the next;
// this checks it against the neuron-by-neuron order written out plainly,
// bit for bit, tick after tick, with the body moving in between.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "scenes/scenes.h"
#include "simulator/body/body_mechanics.h"
#include "simulator/body/senses.h"
#include "simulator/core/run_linking.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/coupling/sensory_motor.h"
#include "simulator/network/firing_rate.h"
#include "simulator/network/network_update.h"
#include "simulator/network/random_duration.h"
#include "tests/support/trial_difference.h"

namespace bug {
namespace {

// NaN must be caught first: it fails both comparisons and would come through unchanged. Infinities
// end at the limit of their sign.
double boundedReference(double value, double limit) {
  if (std::isnan(value)) return 0.0;
  return value > limit ? limit : (value < -limit ? -limit : value);
}

// One neuron after the other: connections along their links, intrinsic,
// external, sensory, membrane, rate, motor output.
void referenceUpdate(Trial& sim) {
  Network& net = sim.network;
  const double inf = std::numeric_limits<double>::infinity();
  // Copied for all slots before any neuron is updated, so each connection reads last tick's
  // frequency whether its sender sits in a lower or a higher slot.
  for (int i = 0; i < net.neuronCount; ++i) net.states.Fprev[i] = net.states.F[i];
  for (int i = 0; i < net.neuronCount; ++i) {
    const Neuron& n = net.neurons[i];
    // An unnamed slot gets no current, keeps its state and drives no motor output.
    if (n.name[0] == '\0') continue;
    NeuronState s = neuronState(net, i);
    double sum = 0;
    for (int16_t l = n.connections; l != kNoLink; l = net.connectionPool[l].next) {
      const Connection& c = net.connectionPool[l];
      double x = net.states.Fprev[c.senderIndex] * c.current;
      if (c.type > 0) {
        double y = net.states.Fprev[c.compoundIndex] * c.compoundCurrent;
        // Type 1 multiplies by the connection's state plus the compound input in units of 1e-9.
        // With state 1, an input of 2e-9 triples the current and one of -1e-9 cancels it.
        if (c.type == 1) {
          x = x * (c.state + y * 1e9f);
        } else if (y >= 0) {
          // The other compound types scale up or down but keep the sign: 2e-9 multiplies by 3, and
          // -2e-9 divides by 3. The divisor is above 1, so it cannot reach zero.
          x = x * (1 + y * 1e9f);
        } else {
          x = x / (1 - y * 1e9f);
        }
      }
      sum += x;
    }
    if (n.intrinsic != kNoLink) {
      // A reference, not a copy: if two neurons share the block, it advances twice a tick, and the
      // second neuron sees what the first has done.
      IntrinsicCurrent& b = net.intrinsics[n.intrinsic];
      bool restart = false;
      // In this low phase the duration is worked out anew each tick from last tick's current, as
      // s.I is not yet replaced. With parameters 0.01, 0.3 and 10, v = 0.02 gives 0.3 - 10 × 0.02
      // = 0.1. At or below the first parameter the phase has no end of its own and only a
      // threshold crossing leaves it.
      if (b.inHigh == 0 && b.isRandom == 0) {
        double v = s.I / n.Gmem;
        b.phaseDuration = b.lowParam1 < v ? static_cast<float>(b.lowParam2 - b.lowParam3 * v)
                                          : static_cast<float>(inf);
      }
      // An upward crossing of Vt starts a high phase even if one is already running, which
      // restarts its timer. It is judged on the last two ticks' voltages, before this tick changes
      // V.
      if ((s.Vprev < n.Vt && s.V >= n.Vt) || (b.inHigh == 0 && b.timer >= b.phaseDuration)) {
        b.inHigh = 1;
        restart = true;
        b.phaseDuration =
            b.isRandom ? randomDuration(sim.random, b.highParam1, b.highParam2) : b.highParam1;
      } else if (b.inHigh == 1 && b.timer >= b.phaseDuration) {
        b.inHigh = 0;
        restart = true;
        if (b.isRandom == 1) b.phaseDuration = randomDuration(sim.random, b.lowParam1, b.lowParam2);
      }
      b.timer = restart ? 0.0f : b.timer + timeStep;
      // Gives LIC in the low phase and HIC in the high one. The cast makes the subtraction run in
      // double; rounding it to float first could change the last bits of the sum.
      sum = sum + b.LIC + (double(b.HIC) - b.LIC) * b.inHigh;
    }
    if (i == sim.settings.iextNeuron) sum += sim.settings.Iext * 1e-9;
    // Called once for each neuron in slot order, because a call can run down the antenna contact
    // hold that neurons on one side share.
    sum += sensoryCurrent(sim.body, sim.world.energy, n);
    s.I = boundedReference(sum, kCurrentLimit);
    double dV = (s.I - s.V * n.Gmem) / n.Cmem;
    // The old voltage must be saved before V is overwritten, or the next tick's crossing test
    // would compare V with itself.
    s.Vprev = s.V;
    s.V = boundedReference(s.V + double(timeStep) * dV, kVoltageLimit);
    if (std::fabs(s.V) < 1e-30) s.V = 0;
    s.F = firingFrequency(n, s.V);
    setNeuronState(net, i, s);
    // Comes last and uses the new frequency. When two neurons drive the same input, the higher
    // slot overwrites the lower.
    applyMotorOutput(sim.body, sim.world.bug, n, s.F);
  }
}

// Runs one whole tick around either update, so the two trials differ in the network step alone.
// The senses come last and reach the neurons on the next tick. Energy is refilled so that
// starvation does not end the comparison.
void tick(Trial& sim, void (*update)(Trial&)) {
  startBodyTick(sim.world.bug, sim.body);
  update(sim);
  Direction heading = moveBody(sim.world, sim.body, sim.bodyCache);
  sim.world.energy = 999.0f;
  updateSenses(sim.world, sim.body, sim.bodyCache, heading, sim.settings.displayInterval);
}

// Two neurons sharing one RANDOM block, two antenna neurons on one side, two
// motor neurons on the same input, an unnamed slot between them, Iext.
void buildOddities(Trial& sim) {
  Network& net = sim.network;
  int16_t a = scenes::addNeuron(net, "AL1", 1e-6f, 1e-8f, 0.002f);
  int16_t gone = scenes::addNeuron(net, "GONE");
  int16_t b = scenes::addNeuron(net, "BL1", 1e-6f, 1e-8f, 0.002f);
  int16_t c = scenes::addNeuron(net, "CL", 1e-6f, 1e-8f, 0.001f);
  int16_t d = scenes::addNeuron(net, "DL", 1e-6f, 1e-8f, 0.001f);
  IntrinsicCurrent& shared = scenes::addIntrinsic(net, a, 1);
  shared.LIC = 1e-9f;
  shared.HIC = 6e-9f;
  shared.lowParam1 = 0.01f;
  shared.lowParam2 = 0.04f;
  shared.highParam1 = 0.005f;
  shared.highParam2 = 0.02f;
  // Both neurons now point at one block, so the order in which they advance it, and the random
  // draws this causes, affect the result.
  net.neurons[b].intrinsic = net.neurons[a].intrinsic;
  for (int16_t i : {a, b}) {
    net.neurons[i].motorType = kMotorForce;
    net.neurons[i].motorSubtype = kForceLateral;
    // Different multipliers on the same lateral input, so a wrong winner would show in the force.
    net.neurons[i].motorParam = i == a ? 40.0f : 25.0f;
  }
  for (int16_t i : {c, d}) {
    net.neurons[i].sensoryFunction = kAntennaContact;
    net.neurons[i].sensoryParam1 = i == c ? 2e-9f : 3e-9f;
  }
  scenes::addConnection(net, c, "AL1", 2e-9f, kModulated, "BL1", -3e-9f);
  scenes::addConnection(net, d, "DL", 1e-9f, kGated, "CL", 2e-9f, 1);
  scenes::addConnection(net, a, "DL", 4e-9f);
  net.neurons[gone].name[0] = '\0';
  sim.settings.graphSpecs[0].kind = kGraphVariable;
  std::snprintf(sim.settings.graphSpecs[0].neuronName, kNameSize, "CL");
  sim.settings.iextSlot = 0;
  sim.settings.Iext = 4.0f;
  sim.world.blockCount = 0;
  sim.world.bug.x = 50;  // the left antenna tip beyond the left wall
  sim.world.bug.heading = 1.3f;
}

// Three lists that share one chain of 300 GATED and MODULATED records (only a
// damaged file holds such lists): 900 compound inputs, more than the pool.
void buildSharedLists(Trial& sim) {
  buildOddities(sim);
  Network& net = sim.network;
  const int16_t head = scenes::addConnection(net, 0, "CL", 1e-9f, kGated, "DL", 2e-9f, 1);
  // Odd and even passes alternate the sender and the type, and every third compound current is
  // positive while the others are negative, so inputs of both signs occur.
  for (int k = 1; k < 300; ++k) {
    scenes::addConnection(net, 0, k % 2 ? "DL" : "CL", 1e-10f * k, k % 2 ? kModulated : kGated,
                          "AL1", k % 3 ? -2e-9f : 1e-9f);
  }
  // Replaces the heads of these lists, so whatever buildOddities had connected to the three slots
  // is dropped.
  for (int16_t slot : {2, 3, 4}) net.neurons[slot].connections = head;
}

TEST(UpdateOrder, KindByKindGivesTheNeuronByNeuronResultBitForBit) {
  const struct {
    const char* what;
    void (*build)(Trial&);
  } scenes[] = {
      {"walker", [](Trial& sim) { scenes::buildFeatureNetwork(sim); }},
      {"full tables", [](Trial& sim) { scenes::buildFullTables(sim); }},
      {"oddities", buildOddities},
      {"lists sharing records", buildSharedLists},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.what);
    auto planned = std::make_unique<Trial>();
    scenes::buildArena(*planned);
    scene.build(*planned);
    seedRandom(planned->random, 99);
    LinkError error;
    // Linking turns names into the indexes that both updates follow, so it must come before the
    // first tick.
    ASSERT_TRUE(linkNetwork(*planned, error)) << error.message;
    resetIntrinsicCurrents(planned->network, planned->random);
    prepareBodyForRun(*planned);
    resetNeuronStates(planned->network);
    // Copied only after all preparation, including the steps that take the random generator, so
    // both trials start from the same state and will draw the same numbers.
    auto reference = std::make_unique<Trial>(*planned);
    int contactsTaken = 0, phaseSwitches = 0;
    for (int t = 0; t < 3000; ++t) {
      const int16_t phase = planned->network.intrinsics[0].inHigh;
      tick(*planned, updateNetwork);
      tick(*reference, referenceUpdate);
      // Compared after every tick, so a failure names the first tick that differs, before the
      // difference spreads.
      ASSERT_EQ(test::firstDifference(*planned, *reference), "") << "tick " << t;
      contactsTaken += planned->body.contactHold[0] >= 99;
      phaseSwitches += planned->network.intrinsics[0].inHigh != phase;
    }
    // One more draw from each shows that both generators stand at the same point, so neither
    // update drew more often than the other.
    EXPECT_EQ(drawRandom(planned->random), drawRandom(reference->random));
    // Guards against a run in which the first block never changes phase and its branches go
    // untested.
    EXPECT_GT(phaseSwitches, 10);
    if (std::string(scene.what) == "oddities") {
      EXPECT_GT(contactsTaken, 0);  // each hold then runs down under both neurons
    }
  }
}

}  // namespace
}  // namespace bug
