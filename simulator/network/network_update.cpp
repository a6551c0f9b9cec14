#include "simulator/network/network_update.h"

#include <cmath>
#include <limits>

#include "simulator/network/random_duration.h"
#include "simulator/network/sensory_motor.h"

namespace bug {
namespace {

constexpr float kNano = 1e9f;  // exact in float32
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The value, or the bound of its sign when it lies beyond; NaN becomes 0.
double bounded(double value, double limit) {
  if (std::fabs(value) <= limit) return value;
  if (value > limit) return limit;
  if (value < -limit) return -limit;
  return 0.0;
}

int clampedCount(int16_t count, int capacity) {
  return count < 0 ? 0 : (count > capacity ? capacity : count);
}

double senderFrequency(const Network& net, int16_t slot) {
  return static_cast<uint16_t>(slot) < kMaxNeurons ? net.states[slot].Fprev : 0.0;
}

double synapticCurrent(const Network& net, const Neuron& n) {
  double sum = 0.0;
  int16_t link = n.connections;
  // A list holds at most every record of the pool; a damaged list that runs
  // back on itself ends there.
  for (int walked = 0; static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections;
       ++walked) {
    const Connection& c = net.connectionPool[link];
    double x = senderFrequency(net, c.senderIndex) * c.current;
    if (c.type > kDirect) {
      double y = senderFrequency(net, c.compoundIndex) * c.compoundCurrent;
      if (c.type == kGated) {
        x = x * (c.state + y * kNano);
      } else if (y >= 0) {
        x = x * (1 + y * kNano);
      } else {
        x = x / (1 - y * kNano);
      }
    }
    sum += x;
    link = c.next;
  }
  return sum;
}

// Low-phase length of a NON-RANDOM block from the steady-state voltage that
// the previous tick's current would hold. A membrane without conductance has
// no steady state: its low phase ends only at a threshold crossing.
float nonRandomLowPhase(const IntrinsicCurrent& b, const Neuron& n, const NeuronState& s) {
  if (n.Gmem == 0.0f) return static_cast<float>(kInfinity);
  double v = s.I / n.Gmem;
  if (!(b.lowParam1 < v)) return static_cast<float>(kInfinity);
  double length = b.lowParam2 - b.lowParam3 * v;
  if (length != length) return static_cast<float>(kInfinity);
  if (length < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
  return static_cast<float>(length);
}

double intrinsicCurrent(Simulation& sim, IntrinsicCurrent& b, const Neuron& n,
                        const NeuronState& s) {
  if (b.inHigh == 0 && b.isRandom == 0) b.phaseDuration = nonRandomLowPhase(b, n, s);
  bool restart = false;
  bool crossed = s.Vprev < n.Vt && s.V >= n.Vt;
  if (crossed || (b.inHigh == 0 && b.timer >= b.phaseDuration)) {
    b.inHigh = 1;
    restart = true;
    b.phaseDuration =
        b.isRandom != 0 ? randomDuration(sim.random, b.highParam1, b.highParam2) : b.highParam1;
  } else if (b.inHigh != 0 && b.timer >= b.phaseDuration) {
    b.inHigh = 0;
    restart = true;
    if (b.isRandom == 1) b.phaseDuration = randomDuration(sim.random, b.lowParam1, b.lowParam2);
  }
  b.timer = restart ? 0.0f : b.timer + timeStep;
  return double(b.LIC) + (double(b.HIC) - double(b.LIC)) * b.inHigh;
}

}  // namespace

double firingFrequency(const Neuron& n, double V) {
  if (V < n.Vt) return 0.0;
  double k = double(n.Fmin) - double(n.Gain) * n.Vt;
  if ((1 - k) / n.Gain <= V) return 1.0;
  double F = n.Gain * V + k;
  return std::isfinite(F) ? F : 0.0;
}

void updateNetwork(Simulation& sim) {
  Network& net = sim.network;
  const int count = clampedCount(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) net.states[i].Fprev = net.states[i].F;

  const double dt = timeStep;
  for (int i = 0; i < count; ++i) {
    const Neuron& n = net.neurons[i];
    if (n.name[0] == '\0') continue;
    NeuronState& s = net.states[i];

    double sum = synapticCurrent(net, n);
    if (static_cast<uint16_t>(n.intrinsic) < kMaxIntrinsics) {
      sum += intrinsicCurrent(sim, net.intrinsics[n.intrinsic], n, s);
    }
    if (i == sim.settings.iextNeuron) sum += sim.settings.Iext * 1e-9;
    if (n.sensoryFunction != kSensoryNone) sum += sensoryCurrent(sim, n);

    s.I = bounded(sum, kCurrentLimit);
    // A membrane without capacitance holds its voltage.
    double dV = n.Cmem != 0.0f ? (s.I - s.V * n.Gmem) / n.Cmem : 0.0;
    s.Vprev = s.V;
    double V = bounded(s.V + dt * dV, kVoltageLimit);
    if (std::fabs(V) < 1e-30) V = 0.0;
    s.V = V;
    s.F = firingFrequency(n, V);
    if (n.motorType != kMotorNone) applyMotorOutput(sim, n, s.F);
  }
}

}  // namespace bug
