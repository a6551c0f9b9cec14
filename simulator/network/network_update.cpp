#include "simulator/network/network_update.h"

#include <cmath>
#include <limits>

#include "simulator/network/network_kernels.h"
#include "simulator/network/random_duration.h"
#include "simulator/coupling/sensory_motor.h"
#include "simulator/network/truncate.h"

namespace bug {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Low-phase length of a NON-RANDOM block from the steady-state voltage that
// the previous tick's current would hold. A membrane without conductance has
// no steady state: its low phase ends only at a threshold crossing.
float nonRandomLowPhase(const IntrinsicCurrent& b, const Neuron& n, double I) {
  if (n.Gmem == 0.0f) return static_cast<float>(kInfinity);
  double v = I / n.Gmem;
  if (!(b.lowParam1 < v)) return static_cast<float>(kInfinity);
  double length = b.lowParam2 - b.lowParam3 * v;
  if (length != length) return static_cast<float>(kInfinity);
  return narrowToFloat(length);
}

// Advances the block's phase and adds its current to sum, the low current in
// the low phase and the high one in the high phase, as the expression
// sum + LIC + (HIC - LIC) x inHigh rounds from left to right.
void addIntrinsicCurrent(Simulation& sim, IntrinsicCurrent& b, const Neuron& n, int slot,
                         double& sum) {
  const NeuronStates& s = sim.network.states;
  if (b.inHigh == 0 && b.isRandom == 0) b.phaseDuration = nonRandomLowPhase(b, n, s.I[slot]);
  bool restart = false;
  bool crossed = s.Vprev[slot] < n.Vt && s.V[slot] >= n.Vt;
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

}  // namespace

void updateNetwork(Simulation& sim) {
  Network& net = sim.network;
  NetworkPlan& plan = sim.plan;
  if (!planIsCurrent(plan, net)) buildNetworkPlan(net, plan);
  saveFrequencies(net.states, plan);

  // The currents are summed in the order synaptic (list order), intrinsic,
  // external, sensory for every neuron. Each kind is taken for all neurons
  // before the next; no neuron's sum reads another's, and the intrinsic
  // blocks (with their random draws) and the sensory currents (with the
  // shared antenna hold) are still visited in slot order.
  computeCompoundInputs(plan);
  sumSynapticCurrents(plan);
  double* sum = plan.inputSum;
  for (int k = 0; k < plan.intrinsicNeuronCount; ++k) {
    const int16_t i = plan.withIntrinsic[k];
    const Neuron& n = net.neurons[i];
    if (static_cast<uint16_t>(n.intrinsic) >= kMaxIntrinsics) continue;
    addIntrinsicCurrent(sim, net.intrinsics[n.intrinsic], n, i, sum[i]);
  }
  const int16_t iext = sim.settings.iextNeuron;
  if (iext >= 0 && iext < plan.slotCount && net.neurons[iext].name[0] != '\0') {
    sum[iext] += sim.settings.Iext * 1e-9;
  }
  addSensoryCurrents(sim, plan, sum);
  integrateMembranes(net.states, plan);
  applyMotorOutputs(sim, plan);
}

}  // namespace bug
