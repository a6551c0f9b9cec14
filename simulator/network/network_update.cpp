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

// The previous frequencies, into the states and the plan's sources. A slot at
// or beyond neuronCount that a connection names gives its stored Fprev.
void saveFrequencies(Network& net, NetworkPlan& plan, int count) {
  double* source = plan.source;
  for (int i = 0; i < count; ++i) {
    const double F = net.states[i].F;
    net.states[i].Fprev = F;
    source[i] = F;
  }
  for (int i = count; i < plan.sourceSlots; ++i) source[i] = net.states[i].Fprev;
}

// The currents of the GATED and MODULATED inputs: the sender's frequency of
// the previous tick times the connection's current, then the compound
// neuron's effect.
void computeCompoundInputs(NetworkPlan& plan) {
  double* source = plan.source;
  double* value = source + NetworkPlan::kCompoundSource;
  const size_t compounds = plan.compounds.size();
  for (size_t q = 0; q < compounds; ++q) {
    const NetworkPlan::Compound& c = plan.compounds[q];
    double x = source[c.sender] * c.current;
    const double y = source[c.compound] * c.compoundCurrent;
    if (c.gated) {
      x = x * (c.state + y * kNano);
    } else if (y >= 0) {
      x = x * (1 + y * kNano);
    } else {
      x = x / (1 - y * kNano);
    }
    value[q] = x;
  }
}

// Every named neuron's synaptic current, summed in list order.
void sumSynapticCurrents(const NetworkPlan& plan, double* sum) {
  const double* source = plan.source;
  const int32_t* inputSource = plan.inputSource.data();
  const double* inputFactor = plan.inputFactor.data();
  int32_t j = 0;
  for (int k = 0; k < plan.namedCount; ++k) {
    double total = 0.0;
    for (const int32_t end = plan.inputEnd[k]; j < end; ++j) {
      total += source[inputSource[j]] * inputFactor[j];
    }
    sum[plan.named[k]] = total;
  }
}

// Membrane and rate of every named neuron from its total current.
void integrateMembranes(Network& net, const NetworkPlan& plan, const double* sum) {
  const double dt = timeStep;
  for (int k = 0; k < plan.namedCount; ++k) {
    NeuronState& s = net.states[plan.named[k]];
    const double I = bounded(sum[plan.named[k]], kCurrentLimit);
    s.I = I;
    // A membrane without capacitance holds its voltage.
    const double dV = plan.Cmem[k] != 0.0 ? (I - s.V * plan.Gmem[k]) / plan.Cmem[k] : 0.0;
    s.Vprev = s.V;
    double V = bounded(s.V + dt * dV, kVoltageLimit);
    if (std::fabs(V) < 1e-30) V = 0.0;
    s.V = V;
    double F = 0.0;
    if (!(V < plan.Vt[k])) {
      if (plan.saturation[k] <= V) {
        F = 1.0;
      } else {
        F = plan.Gain[k] * V + plan.rateOffset[k];
        if (!std::isfinite(F)) F = 0.0;
      }
    }
    s.F = F;
  }
}

}  // namespace

void updateNetwork(Simulation& sim) {
  Network& net = sim.network;
  NetworkPlan& plan = sim.plan;
  if (!planIsCurrent(plan, net)) buildNetworkPlan(net, plan);
  const int count = clampedCount(net.neuronCount, kMaxNeurons);
  saveFrequencies(net, plan, count);

  // The currents are summed in the order synaptic (list order), intrinsic,
  // external, sensory for every neuron. Each kind is taken for all neurons
  // before the next; no neuron's sum reads another's, and the intrinsic
  // blocks (with their random draws) and the sensory currents (with the
  // shared antenna hold) are still visited in slot order.
  computeCompoundInputs(plan);
  double* sum = plan.inputSum;
  sumSynapticCurrents(plan, sum);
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
  integrateMembranes(net, plan, sum);
  applyMotorOutputs(sim, plan);
}

}  // namespace bug
