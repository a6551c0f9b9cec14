/*
 * Pins down what one call of updateNetwork does to voltages, frequencies, currents, intrinsic
 * phases and motor forces, along with the helpers firingFrequency and durationFromDraw. Most tests
 * build a tiny network in a fresh Trial, set states by hand, run ticks and read the same arrays
 * back. The order matters: resetNeuronStates overwrites V, so hand-set voltages come after it.
 * Connections work from the frequencies of the previous tick, and an intrinsic phase from the
 * voltages and current that tick left behind.
 */
#include "simulator/network/network_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scenes/scenes.h"
#include "simulator/core/run_linking.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/network/firing_rate.h"
#include "simulator/network/random_duration.h"

namespace bug {
namespace {

using scenes::addConnection;
using scenes::addIntrinsic;
using scenes::addNeuron;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets both voltages, because an upward threshold crossing is recognised from the pair: Vprev
// below Vt and V at or above it.
void setVoltage(Network& net, int slot, double V, double Vprev) {
  net.states.V[slot] = V;
  net.states.Vprev[slot] = Vprev;
}

TEST(Membrane, OneEulerStepAndDecayTowardsRest) {
  Trial sim;
  int16_t driven = addNeuron(sim.network, "A", 1e-6f, 1e-8f);
  int16_t idle = addNeuron(sim.network, "B", 1e-6f, 1e-8f, 0.01f);
  resetNeuronStates(sim.network);
  sim.network.states.V[driven] = 0.0;
  sim.settings.iextNeuron = driven;
  sim.settings.Iext = 1.0f;  // nA
  updateNetwork(sim);
  const NeuronState a = neuronState(sim.network, driven);
  EXPECT_DOUBLE_EQ(a.I, 1e-9);
  // From V = 0 there is no leak, so the step is timeStep * I / Cmem = 0.005 * 1e-9 / 1e-8 = 5e-4.
  EXPECT_NEAR(a.V, 5e-4, 1e-10);
  EXPECT_EQ(a.Vprev, 0.0);
  // The idle neuron starts at Vt and leaks towards 0; below Vt it is silent.
  const NeuronState b = neuronState(sim.network, idle);
  // The leak factor is 1 - 0.005 * 1e-6 / 1e-8 = 0.5, so the voltage halves from 0.01 to 0.005 in
  // one tick.
  double expected = double(0.01f) * (1 - double(timeStep) * double(1e-6f) / double(1e-8f));
  EXPECT_DOUBLE_EQ(b.V, expected);
  EXPECT_EQ(b.F, 0.0);
}

TEST(Membrane, TinyVoltagesFlushToZero) {
  // Pairs of starting and expected voltage. Magnitudes under 1e-30 become exactly 0 while 2e-30
  // survives. Gmem is 0 below, so no leak alters the value.
  const double cases[][2] = {{1e-31, 0.0}, {-9e-31, 0.0}, {2e-30, 2e-30}};
  for (const auto& c : cases) {
    Trial sim;
    int16_t n = addNeuron(sim.network, "A", 0.0f, 1e-8f);
    setVoltage(sim.network, n, c[0], c[0]);
    updateNetwork(sim);
    EXPECT_EQ(sim.network.states.V[n], c[1]) << c[0];
  }
}

TEST(RateFunction, PiecewiseLinearBetweenThresholdAndSaturation) {
  Neuron n{};
  n.Vt = 0.01f;
  n.Fmin = 0.1f;
  n.Gain = 100.0f;
  // Above Vt the rate is Fmin + Gain * (V - Vt), capped at 1: 0.014 gives 0.1 + 100 * 0.004 = 0.5,
  // 0.019 just reaches 1, and 5.0 stays there.
  const double cases[][2] = {{0.0099, 0.0}, {0.01f, 0.1}, {0.014, 0.5}, {0.019, 1.0}, {5.0, 1.0}};
  for (const auto& c : cases) EXPECT_NEAR(firingFrequency(n, c[0]), c[1], 1e-6) << c[0];
  // At the threshold itself the neuron already fires, at exactly Fmin. The comparison is therefore
  // inclusive.
  EXPECT_EQ(firingFrequency(n, 0.01f), double(n.Fmin));
}

// One connection with its compound neuron. `state` is the gate, 1 for open, and compoundCurrent is
// in amperes per unit of compoundF, so 0.5 at 2e-9 acts as 1 nA.
struct ConnectionCase {
  const char* what;
  int16_t type;
  int16_t state;
  double compoundF;
  float compoundCurrent;
  double expected;  // amperes
};

// The modulated cases fit a factor of 1 + m for a compound current of m nA when m is positive and
// 1 / (1 - m) when it is negative: +1 doubles the sender's 1 nA, and -1 halves it.
TEST(Synapses, DirectGatedAndModulatedConnections) {
  // Sender at F = 0.5 with 2 nA per unit: 1 nA before any compound effect.
  const ConnectionCase cases[] = {
      {"direct", kDirect, 0, 1.0, 5e-9f, 1e-9},
      {"gated shut, silent compound", kGated, 0, 0.0, 1e-9f, 0.0},
      {"gated open, silent compound", kGated, 1, 0.0, 1e-9f, 1e-9},
      {"gated shut, 1 nA compound", kGated, 0, 1.0, 1e-9f, 1e-9},
      {"gated open, 2 nA compound", kGated, 1, 1.0, 2e-9f, 3e-9},
      {"modulated by 0", kModulated, 0, 0.0, 1e-9f, 1e-9},
      {"modulated by +1 nA", kModulated, 0, 0.5, 2e-9f, 2e-9},
      {"modulated by -1 nA", kModulated, 0, 1.0, -1e-9f, 0.5e-9},
      {"unknown type acts as modulated", 7, 0, 1.0, -1e-9f, 0.5e-9},
  };
  for (const ConnectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    Trial sim;
    Network& net = sim.network;
    int16_t receiver = addNeuron(net, "R", 1e-6f, 1e-8f, 1.0f);
    int16_t sender = addNeuron(net, "S");
    int16_t compound = addNeuron(net, "C");
    addConnection(net, receiver, "S", 2e-9f, c.type, "C", c.compoundCurrent, c.state);
    LinkError error;
    ASSERT_TRUE(linkNetwork(sim, error));
    // Frequencies are set in F, not Fprev: the tick first copies F to Fprev and then reads the
    // copies.
    net.states.F[sender] = 0.5;
    net.states.F[compound] = c.compoundF;
    updateNetwork(sim);
    EXPECT_NEAR(net.states.I[receiver], c.expected, 1e-15);
  }
}

TEST(Synapses, ConnectionsReadThePreviousTicksFrequencies) {
  Trial sim;
  Network& net = sim.network;
  int16_t a = addNeuron(net, "A", 1e-6f, 1e-8f, -1.0f, 0.1f, 1.0f);
  int16_t b = addNeuron(net, "B", 1e-6f, 1e-8f, -1.0f, 0.1f, 1.0f);
  addConnection(net, a, "B", 1e-9f);
  addConnection(net, a, "A", 1e-9f);  // itself
  addConnection(net, b, "A", 1e-9f);
  LinkError error;
  ASSERT_TRUE(linkNetwork(sim, error));
  net.states.F[a] = 0.5;
  net.states.F[b] = 0.25;
  updateNetwork(sim);
  // B's 0.25 and A's own 0.5, at 1 nA per unit, add up to 0.75 nA.
  EXPECT_NEAR(net.states.I[a], 0.75e-9, 1e-16);
  // B comes after A but still sees A's frequency of the previous tick.
  EXPECT_NEAR(net.states.I[b], 0.5e-9, 1e-16);
  // A has moved on to a new frequency by now, so the check on B above could not have passed by
  // reading A's new value.
  EXPECT_NE(net.states.F[a], 0.5);
}

TEST(Network, UnnamedSlotsKeepTheirStateButCopyTheirFrequency) {
  Trial sim;
  Network& net = sim.network;
  addNeuron(net, "A");
  int16_t gone = addNeuron(net, "B");
  net.neurons[gone].name[0] = '\0';
  // In the order V, Vprev, F, Fprev, I. Only Fprev may change, from 0 to 0.7, because the copy
  // covers unnamed slots while the rest of the update skips them.
  setNeuronState(net, gone, {0.3, 0.2, 0.7, 0.0, 1e-9});
  updateNetwork(sim);
  const NeuronState s = neuronState(net, gone);
  EXPECT_EQ(s.V, 0.3);
  EXPECT_EQ(s.Vprev, 0.2);
  EXPECT_EQ(s.F, 0.7);
  EXPECT_EQ(s.Fprev, 0.7);
  EXPECT_EQ(s.I, 1e-9);
}

// A neuron with a NON-RANDOM block; Gmem 1 S so that I / Gmem is I.
struct NonRandomFixture : ::testing::Test {
  Trial sim;
  int16_t n = addNeuron(sim.network, "A", 1.0f, 1.0f, 1.0f);
  IntrinsicCurrent& b = addIntrinsic(sim.network, n, 0);
  NeuronStates& states = sim.network.states;

  void SetUp() override {
    b.lowParam1 = 0.005f;
    b.lowParam2 = 0.5f;
    b.lowParam3 = 10.0f;
    b.LIC = 0.0f;
    b.HIC = 1e-9f;
    resetIntrinsicCurrents(sim.network, sim.random);
    resetNeuronStates(sim.network);
    // Has to follow the reset, which puts the membrane at Vt = 1. Starting from 0 keeps it below
    // threshold, with no crossing to begin a high phase.
    setVoltage(sim.network, n, 0.0, 0.0);
  }
};

TEST_F(NonRandomFixture, LowPhaseLengthFollowsTheSteadyStateVoltage) {
  states.I[n] = 0.02;
  updateNetwork(sim);
  EXPECT_FLOAT_EQ(b.phaseDuration, 0.3f);
  EXPECT_EQ(b.inHigh, 0);
  // A steady-state voltage equal to lowParam1 is not above it, so the low phase gets no end. The
  // second tick also shows that the length is worked out again during the phase.
  states.I[n] = double(0.005f);
  updateNetwork(sim);
  EXPECT_EQ(b.phaseDuration, kInf);
}

TEST_F(NonRandomFixture, LowPhaseWithoutEndLastsUntilAThresholdCrossing) {
  // Far above any steady-state voltage reached here, so the low phase is endless. The 500 ticks
  // last 2.5 s, well past the 0.5 s of lowParam2.
  b.lowParam1 = 10.0f;
  for (int t = 0; t < 500; ++t) updateNetwork(sim);
  EXPECT_EQ(b.inHigh, 0);
  setVoltage(sim.network, n, 1.0, 0.5);
  b.highParam1 = 0.1f;
  updateNetwork(sim);
  EXPECT_EQ(b.inHigh, 1);
  EXPECT_EQ(b.timer, 0.0f);
  // The current of the high phase flows in the same tick as the switch.
  EXPECT_NEAR(states.I[n], 1e-9, 1e-16);
}

TEST_F(NonRandomFixture, ZeroLengthHighPhaseCarriesItsCurrentForOneTick) {
  b.lowParam1 = 10.0f;
  b.highParam1 = 0.0f;
  setVoltage(sim.network, n, 1.0, 0.5);  // crossed upwards during the previous tick
  updateNetwork(sim);
  EXPECT_EQ(b.inHigh, 1);
  EXPECT_NEAR(states.I[n], 1e-9, 1e-16);
  // The length is tested on the tick after entry, so even a phase of 0 s lasts one tick. The
  // membrane has meanwhile leaked to about 0.995, below Vt, so no new crossing restarts it.
  updateNetwork(sim);
  EXPECT_EQ(b.inHigh, 0);
  EXPECT_EQ(states.I[n], 0.0);
}

TEST_F(NonRandomFixture, PhaseOfLengthDLastsUntilTheTimerReachesIt) {
  b.lowParam1 = 10.0f;
  b.highParam1 = 0.02f;
  setVoltage(sim.network, n, 1.0, 0.5);
  int highTicks = 0;
  // Twenty ticks cover 0.1 s, enough for the whole phase. The low phase that follows has no end,
  // so just one high phase is counted.
  for (int t = 0; t < 20; ++t) {
    updateNetwork(sim);
    highTicks += b.inHigh;
  }
  // Timer 0, 0.005, 0.01, 0.015 carry the current; at 0.02 the phase ends
  // unless float rounding keeps the timer a hair below 0.02.
  float timer = 0.0f;
  // Starts at 1 for the tick that enters the phase with its timer at 0. The loop then repeats the
  // timer's own float additions, so both round alike.
  int expected = 1;
  while (timer < 0.02f) {
    timer += timeStep;
    ++expected;
  }
  EXPECT_EQ(highTicks, expected);
}

TEST(RandomDuration, SixteenBitMillisecondArithmetic) {
  // The values fit low + draw * (high - low + 1) / 32767 in whole milliseconds: 200 + 16384 * 301
  // / 32767 = 350.5, cut to 350 ms.
  EXPECT_EQ(durationFromDraw(16384, 0.2f, 0.5f), 0.35f);
  EXPECT_EQ(durationFromDraw(0, 0.2f, 0.5f), 0.2f);
  // The top draw takes the full width of 301 ms and so lands 1 ms above the upper bound.
  EXPECT_EQ(durationFromDraw(32767, 0.2f, 0.5f), 0.501f);
  // 0.7 is stored as 0.699999988: 699 ms, so the top draw gives 700 ms.
  EXPECT_EQ(durationFromDraw(32767, 0.0f, 0.7f), 0.7f);
  EXPECT_EQ(durationFromDraw(16384, 0.3f, 0.3f), 0.3f);
  // Beyond 32.767 s the milliseconds wrap, as 16-bit arithmetic does.
  EXPECT_EQ(durationFromDraw(0, 40.0f, 40.0f), static_cast<float>(int16_t(40000) / 1000.0));
  // Converting such floats directly to an integer is undefined in C++. Only a finite result is
  // asked for, not a particular one.
  for (float odd : {std::numeric_limits<float>::infinity(), std::nanf(""), -1e30f}) {
    EXPECT_TRUE(std::isfinite(durationFromDraw(12345, odd, odd)));
  }
}

TEST(RandomDuration, RandomBlocksDrawTheirPhasesWithinTheirBounds) {
  Trial sim;
  // A fixed seed makes the sequence of phases the same on every run.
  seedRandom(sim.random, 7);
  int16_t n = addNeuron(sim.network, "A", 1e-6f, 1e-8f, 1.0f);
  IntrinsicCurrent& b = addIntrinsic(sim.network, n, 1);
  b.lowParam1 = 0.02f;
  b.lowParam2 = 0.05f;
  b.highParam1 = 0.01f;
  b.highParam2 = 0.03f;
  resetIntrinsicCurrents(sim.network, sim.random);
  resetNeuronStates(sim.network);
  int switches = 0;
  int16_t phase = b.inHigh;
  for (int t = 0; t < 2000; ++t) {
    updateNetwork(sim);
    // Lengths are checked at a switch, when the block holds the one just drawn for the phase it
    // has entered.
    if (b.inHigh != phase) {
      ++switches;
      phase = b.inHigh;
      // Whole milliseconds of the float32 bounds: 0.02 s is 19.9999995 ms, so
      // 19 ms; the top draw adds 1 ms.
      float low = phase ? 0.009f : 0.019f;
      float high = phase ? 0.031f : 0.051f;
      EXPECT_GE(b.phaseDuration, low);
      EXPECT_LE(b.phaseDuration, high);
    }
  }
  // The ticks cover 10 s, and a low and a high phase together average roughly 55 ms, so 40
  // switches is a loose lower bound.
  EXPECT_GT(switches, 40);
}

struct DegenerateCase {
  const char* what;
  float Gmem, Cmem, Gain;
  float Iext;  // nA
  bool nonRandomBlock;
};

TEST(Network, DegenerateParametersKeepEveryStateFinite) {
  // Each row aims at a division or product that could give infinity or NaN, such as 0 / 0 for the
  // steady-state voltage when both current and conductance are 0.
  const DegenerateCase cases[] = {
      {"no capacitance", 1e-6f, 0.0f, 100.0f, 5.0f, false},
      {"no conductance, non-random low phase", 0.0f, 1e-8f, 100.0f, 5.0f, true},
      {"no conductance and no current", 0.0f, 1e-8f, 100.0f, 0.0f, true},
      {"no gain above threshold", 1e-6f, 1e-8f, 0.0f, 50.0f, false},
      {"time step far beyond the time constant", 1.0f, 1e-9f, 100.0f, 1.0f, false},
      {"infinite capacitance", 1e-6f, std::numeric_limits<float>::infinity(), 1.0f, 1.0f, true},
  };
  for (const DegenerateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Trial sim;
    int16_t n = addNeuron(sim.network, "A1", c.Gmem, c.Cmem, 0.01f, 0.1f, c.Gain);
    sim.network.neurons[n].motorType = kMotorForce;
    sim.network.neurons[n].motorParam = 1.0f;
    if (c.nonRandomBlock) {
      IntrinsicCurrent& b = addIntrinsic(sim.network, n, 0);
      b.lowParam1 = 0.001f;
      b.lowParam2 = 0.5f;
      b.lowParam3 = 10.0f;
      b.HIC = 1e-9f;
      b.highParam1 = 0.05f;
    }
    sim.settings.iextNeuron = n;
    sim.settings.Iext = c.Iext;
    resetIntrinsicCurrents(sim.network, sim.random);
    resetNeuronStates(sim.network);
    for (int t = 0; t < 3000; ++t) {
      updateNetwork(sim);
      const NeuronState s = neuronState(sim.network, n);
      ASSERT_TRUE(std::isfinite(s.V) && std::isfinite(s.I) && std::isfinite(s.F)) << t;
      ASSERT_LE(std::fabs(s.V), kVoltageLimit);
      ASSERT_TRUE(std::isfinite(sim.body.backwardForce[0]));
      if (c.nonRandomBlock) {
        // An infinite length is allowed and means a phase without an end of its own. NaN is not,
        // because every ordering comparison of the timer with it would be false.
        ASSERT_FALSE(std::isnan(sim.network.intrinsics[0].phaseDuration));
      }
    }
  }
}

TEST(Network, DefinedBehaviourOfDegenerateParameters) {
  {
    SCOPED_TRACE("a membrane without capacitance holds its voltage");
    Trial sim;
    int16_t n = addNeuron(sim.network, "A", 1e-6f, 0.0f, 0.01f);
    sim.settings.iextNeuron = n;
    sim.settings.Iext = 3.0f;
    resetNeuronStates(sim.network);
    updateNetwork(sim);
    // The voltage is kept as it was instead of being divided by a capacitance of 0, while the
    // input current is still recorded.
    EXPECT_EQ(sim.network.states.V[n], double(0.01f));
    EXPECT_DOUBLE_EQ(sim.network.states.I[n], 3e-9);
  }
  {
    SCOPED_TRACE("without gain the rate stays at Fmin above threshold");
    Neuron n{};
    n.Vt = 0.01f;
    n.Fmin = 0.25f;
    EXPECT_EQ(firingFrequency(n, 0.5), double(0.25f));
    // With Fmin at 1 and Gain at 0, a saturation point of (1 - Fmin) / Gain would be 0 / 0, yet
    // the rate must come out as 1.
    n.Fmin = 1.0f;
    EXPECT_EQ(firingFrequency(n, 0.5), 1.0);
  }
  {
    SCOPED_TRACE("an overflowing membrane swings between the voltage limits");
    Trial sim;
    int16_t n = addNeuron(sim.network, "A", 1.0f, 1e-9f, 0.01f);
    resetNeuronStates(sim.network);
    // Each step multiplies V by 1 - 0.005 * 1 / 1e-9, about -5e6. Unlimited, it would pass the
    // range of a double in under 50 ticks; here it is cut to the limit with alternating sign.
    for (int t = 0; t < 100; ++t) updateNetwork(sim);
    EXPECT_EQ(std::fabs(sim.network.states.V[n]), kVoltageLimit);
  }
  {
    SCOPED_TRACE("a threshold that is no number starts the membrane at rest");
    Trial sim;
    int16_t n = addNeuron(sim.network, "A", 1e-6f, 1e-8f, std::nanf(""));
    resetNeuronStates(sim.network);
    // Starting at a NaN threshold would put NaN into V, and each later step would carry it on.
    EXPECT_EQ(sim.network.states.V[n], 0.0);
    updateNetwork(sim);
    EXPECT_TRUE(std::isfinite(sim.network.states.V[n]) && std::isfinite(sim.network.states.F[n]));
  }
  {
    SCOPED_TRACE("a NON-RANDOM low phase without conductance has no end of its own");
    Trial sim;
    int16_t n = addNeuron(sim.network, "A", 0.0f, 1e-8f, 1.0f);
    IntrinsicCurrent& b = addIntrinsic(sim.network, n, 0);
    b.lowParam2 = 0.5f;
    // Dividing this current by a conductance of 0 gives no usable steady-state voltage, so the
    // phase is treated as endless.
    sim.network.states.I[n] = 1e-9;
    updateNetwork(sim);
    EXPECT_EQ(b.phaseDuration, kInf);
    EXPECT_EQ(b.inHigh, 0);
  }
}

}  // namespace
}  // namespace bug
