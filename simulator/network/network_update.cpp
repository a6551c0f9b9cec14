#include "simulator/network/network_update.h"

#include <cmath>
#include <limits>

#include "simulator/common/constants.h"
#include "simulator/common/conversions.h"
#include "simulator/network/network_kernels.h"
#include "simulator/network/random_duration.h"

namespace bug {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Low-phase length of a NON-RANDOM block from the steady-state voltage that
// the previous tick's current would hold. A membrane without conductance has
// no steady state: its low phase ends only at a threshold crossing.
float nonRandomLowPhase(const IntrinsicCurrent& b, double Gmem, double I) {
  if (Gmem == 0.0) return static_cast<float>(kInfinity);
  double v = I / Gmem;
  if (!(b.lowParam1 < v)) return static_cast<float>(kInfinity);
  double length = b.lowParam2 - b.lowParam3 * v;
  if (length != length) return static_cast<float>(kInfinity);
  return narrowToFloat(length);
}

// Advances the block's phase and adds its current to sum, the low current in
// the low phase and the high one in the high phase, as the expression
// sum + LIC + (HIC - LIC) x inHigh rounds from left to right.
void addIntrinsicCurrent(IntrinsicCurrent& b, const NeuronStates& s, const NetworkPlan& plan,
                         int slot, Random& random, double& sum) {
  if (b.inHigh == 0 && b.isRandom == 0)
    b.phaseDuration = nonRandomLowPhase(b, plan.Gmem[slot], s.I[slot]);
  bool restart = false;
  const double Vt = plan.Vt[slot];
  bool crossed = s.Vprev[slot] < Vt && s.V[slot] >= Vt;
  if (crossed || (b.inHigh == 0 && b.timer >= b.phaseDuration)) {
    b.inHigh = 1;
    restart = true;
    // A length that is no number (only a damaged file holds one) has no end.
    b.phaseDuration = b.isRandom != 0 ? randomDuration(random, b.highParam1, b.highParam2)
                      : std::isnan(b.highParam1) ? static_cast<float>(kInfinity)
                                                 : b.highParam1;
  } else if (b.inHigh != 0 && b.timer >= b.phaseDuration) {
    b.inHigh = 0;
    restart = true;
    if (b.isRandom == 1) b.phaseDuration = randomDuration(random, b.lowParam1, b.lowParam2);
  }
  b.timer = restart ? 0.0f : b.timer + timeStep;
  sum = sum + b.LIC + (double(b.HIC) - double(b.LIC)) * b.inHigh;
}

}  // namespace

void sumNetworkInputs(Network& net, NetworkPlan& plan, Random& random, ExternalCurrent iext) {
  saveFrequencies(net.states, plan);
  computeCompoundInputs(plan);
  sumSynapticCurrents(plan);
  double* sum = plan.inputSum;
  for (int k = 0; k < plan.intrinsicNeuronCount; ++k) {
    const int16_t i = plan.withIntrinsic[k];
    const int16_t block = net.neurons[i].intrinsic;
    if (static_cast<uint16_t>(block) >= kMaxIntrinsics) continue;
    addIntrinsicCurrent(net.intrinsics[block], net.states, plan, i, random, sum[i]);
  }
  if (iext.slot >= 0 && iext.slot < plan.slotCount && net.neurons[iext.slot].name[0] != '\0') {
    sum[iext.slot] += iext.nanoamperes * 1e-9;
  }
}

}  // namespace bug
