#include "simulator/network/network_update.h"

#include <cmath>
#include <limits>

#include "simulator/network/random_duration.h"
#include "simulator/network/sensory_motor.h"
#include "simulator/network/truncate.h"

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

// Low-phase length of a NON-RANDOM block from the steady-state voltage that
// the previous tick's current would hold. A membrane without conductance has
// no steady state: its low phase ends only at a threshold crossing.
float nonRandomLowPhase(const IntrinsicCurrent& b, const Neuron& n, const NeuronState& s) {
  if (n.Gmem == 0.0f) return static_cast<float>(kInfinity);
  double v = s.I / n.Gmem;
  if (!(b.lowParam1 < v)) return static_cast<float>(kInfinity);
  double length = b.lowParam2 - b.lowParam3 * v;
  if (length != length) return static_cast<float>(kInfinity);
  return narrowToFloat(length);
}

// Advances the block's phase and adds its current to sum, the low current in
// the low phase and the high one in the high phase, as the expression
// sum + LIC + (HIC - LIC) x inHigh rounds from left to right.
void addIntrinsicCurrent(Simulation& sim, IntrinsicCurrent& b, const Neuron& n,
                         const NeuronState& s, double& sum) {
  if (b.inHigh == 0 && b.isRandom == 0) b.phaseDuration = nonRandomLowPhase(b, n, s);
  bool restart = false;
  bool crossed = s.Vprev < n.Vt && s.V >= n.Vt;
  if (crossed || (b.inHigh == 0 && b.timer >= b.phaseDuration)) {
    b.inHigh = 1;
    restart = true;
    // A length that is no number (only a damaged file holds one) has no end.
    b.phaseDuration = b.isRandom != 0 ? randomDuration(sim.random, b.highParam1, b.highParam2)
                      : std::isnan(b.highParam1) ? static_cast<float>(kInfinity)
                                                 : b.highParam1;
  } else if (b.inHigh != 0 && b.timer >= b.phaseDuration) {
    b.inHigh = 0;
    restart = true;
    if (b.isRandom == 1) b.phaseDuration = randomDuration(sim.random, b.lowParam1, b.lowParam2);
  }
  b.timer = restart ? 0.0f : b.timer + timeStep;
  sum = sum + b.LIC + (double(b.HIC) - double(b.LIC)) * b.inHigh;
}

}  // namespace

double firingFrequency(const Neuron& n, double V) {
  if (V < n.Vt) return 0.0;
  double k = double(n.Fmin) - double(n.Gain) * n.Vt;
  if ((1 - k) / n.Gain <= V) return 1.0;
  double F = n.Gain * V + k;
  return std::isfinite(F) ? F : 0.0;
}

namespace {

bool planIsCurrent(const NetworkPlan& plan, const Network& net) {
  return plan.built && plan.neuronCount == net.neuronCount &&
         plan.intrinsicCount == net.intrinsicCount && plan.connectionCount == net.connectionCount;
}

// The currents of the GATED and MODULATED inputs: the sender's frequency of
// the previous tick times the connection's current, then the compound
// neuron's effect.
void computeCompoundInputs(const Network& net, NetworkPlan& plan) {
  const size_t compounds = plan.compoundRecord.size();
  for (size_t q = 0; q < compounds; ++q) {
    const Connection& c = net.connectionPool[plan.compoundRecord[q]];
    double x = net.states[plan.compoundSender[q]].Fprev * c.current;
    const int16_t slot = plan.compoundSlot[q];
    const double y = slot >= 0 ? net.states[slot].Fprev * c.compoundCurrent : 0.0;
    if (c.type == kGated) {
      x = x * (c.state + y * kNano);
    } else if (y >= 0) {
      x = x * (1 + y * kNano);
    } else {
      x = x / (1 - y * kNano);
    }
    plan.compoundValue[q] = x;
  }
}

// Every named neuron's synaptic current, summed in list order.
void sumSynapticCurrents(const Network& net, const NetworkPlan& plan, double* sum) {
  for (int k = 0; k < plan.namedCount; ++k) sum[plan.named[k]] = 0.0;
  int32_t d = 0;
  int32_t m = 0;
  for (const NetworkPlan::Round& round : plan.rounds) {
    for (; d < round.directEnd; ++d) {
      sum[plan.directSlot[d]] +=
          net.states[plan.directSender[d]].Fprev * net.connectionPool[plan.directRecord[d]].current;
    }
    for (; m < round.compoundEnd; ++m) {
      sum[plan.compoundAddSlot[m]] += plan.compoundValue[plan.compoundAddInput[m]];
    }
  }
}

}  // namespace

void updateNetwork(Simulation& sim) {
  Network& net = sim.network;
  NetworkPlan& plan = sim.plan;
  if (!planIsCurrent(plan, net)) buildNetworkPlan(net, plan);
  const int count = clampedCount(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) net.states[i].Fprev = net.states[i].F;

  // The currents are summed in the order synaptic (list order), intrinsic,
  // external, sensory for every neuron. Each kind is taken for all neurons
  // before the next; no neuron's sum reads another's, and the intrinsic
  // blocks (with their random draws) and the sensory currents (with the
  // shared antenna hold) are still visited in slot order.
  computeCompoundInputs(net, plan);
  double* sum = plan.inputSum;
  sumSynapticCurrents(net, plan, sum);
  for (int k = 0; k < plan.intrinsicNeuronCount; ++k) {
    const int16_t i = plan.withIntrinsic[k];
    const Neuron& n = net.neurons[i];
    if (static_cast<uint16_t>(n.intrinsic) >= kMaxIntrinsics) continue;
    addIntrinsicCurrent(sim, net.intrinsics[n.intrinsic], n, net.states[i], sum[i]);
  }
  const int16_t iext = sim.settings.iextNeuron;
  if (iext >= 0 && iext < count && net.neurons[iext].name[0] != '\0') {
    sum[iext] += sim.settings.Iext * 1e-9;
  }
  addSensoryCurrents(sim, plan, sum);

  const double dt = timeStep;
  for (int k = 0; k < plan.namedCount; ++k) {
    const int16_t i = plan.named[k];
    const Neuron& n = net.neurons[i];
    NeuronState& s = net.states[i];
    s.I = bounded(sum[i], kCurrentLimit);
    // A membrane without capacitance holds its voltage.
    const double dV = n.Cmem != 0.0f ? (s.I - s.V * n.Gmem) / n.Cmem : 0.0;
    s.Vprev = s.V;
    double V = bounded(s.V + dt * dV, kVoltageLimit);
    if (std::fabs(V) < 1e-30) V = 0.0;
    s.V = V;
    s.F = firingFrequency(n, V);
  }
  applyMotorOutputs(sim, plan);
}

}  // namespace bug
