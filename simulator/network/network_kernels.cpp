#include "simulator/network/network_kernels.h"

#include <cmath>

#include "simulator/common/constants.h"
#include "simulator/network/firing_rate.h"
#include "simulator/network/network_update.h"

// Every variant: AVX2 and the baseline (AVX-512 lowers the clock of the
// processors that have it by more than it gains here). A build for the
// sanitizers or the fuzzers has the baseline only, unvectorised, so that the
// test suite runs that too.
#if defined(BUG_BASELINE_ONLY)
#define BUG_VECTOR_CLONES
#define BUG_INDEPENDENT
#else
#define BUG_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
// The loop's arrays do not overlap.
#if defined(__clang__)
#define BUG_INDEPENDENT _Pragma("clang loop vectorize(assume_safety)")
#else
#define BUG_INDEPENDENT _Pragma("GCC ivdep")
#endif
#endif

namespace bug {
namespace {

// A compound neuron's current enters its effect in nanoamperes (exact in
// float32).
constexpr double kNanoamperesPerAmpere = 1e9f;

// The value, or the bound of its sign when it lies beyond; NaN becomes 0.
// Written as the comparisons that map onto the processors' min and max.
inline double bounded(double value, double limit) {
  const double above = value > -limit ? value : -limit;
  const double within = above < limit ? above : limit;
  return value == value ? within : 0.0;
}

// Each input's current: x, the sender's frequency times the connection's
// current, and y, the compound neuron's frequency times its current, as
// effect(x, y, q) combines them.
template <typename Effect>
[[gnu::always_inline]] inline void compoundCurrents(const CompoundInputs& in,
                                                    const double* __restrict source,
                                                    double* __restrict value, Effect effect) {
  const int count = static_cast<int>(in.sender.size());
  const int32_t* sender = in.sender.data();
  const int32_t* compound = in.compound.data();
  const double* current = in.current.data();
  const double* compoundCurrent = in.compoundCurrent.data();
  BUG_INDEPENDENT
  for (int q = 0; q < count; ++q) {
    const double x = source[sender[q]] * current[q];
    const double y = source[compound[q]] * compoundCurrent[q];
    value[q] = effect(x, y, q);
  }
}

BUG_VECTOR_CLONES
void gatedCurrents(const CompoundInputs& in, const double* __restrict source,
                   double* __restrict value) {
  const double* state = in.state.data();
  compoundCurrents(in, source, value, [&](double x, double y, int q) {
    return x * (state[q] + y * kNanoamperesPerAmpere);
  });
}

BUG_VECTOR_CLONES
void modulatedCurrents(const CompoundInputs& in, const double* __restrict source,
                       double* __restrict value) {
  compoundCurrents(in, source, value, [](double x, double y, int) {
    const double raised = x * (1 + y * kNanoamperesPerAmpere);
    const double lowered = x / (1 - y * kNanoamperesPerAmpere);
    return y >= 0 ? raised : lowered;
  });
}

BUG_VECTOR_CLONES
void addStep(double* __restrict sum, const double* __restrict source,
             const int32_t* __restrict inputSource, const double* __restrict inputFactor,
             int width) {
  BUG_INDEPENDENT
  for (int p = 0; p < width; ++p) sum[p] += source[inputSource[p]] * inputFactor[p];
}

BUG_VECTOR_CLONES
void integrateRun(NeuronStates& states, const NetworkPlan& plan, int begin, int end) {
  const double dt = timeStep;
  const double* __restrict sum = plan.inputSum;
  const double* __restrict Gmem = plan.Gmem;
  const double* __restrict Cmem = plan.Cmem;
  const double* __restrict Vt = plan.Vt;
  const double* __restrict Gain = plan.Gain;
  const double* __restrict rateOffset = plan.rateOffset;
  const double* __restrict saturation = plan.saturation;
  double* __restrict V = states.V;
  double* __restrict Vprev = states.Vprev;
  double* __restrict F = states.F;
  double* __restrict I = states.I;
  // Two passes, so that the divisions of many neurons are under way at once.
  double moved[kMaxNeurons];
  BUG_INDEPENDENT
  for (int i = begin; i < end; ++i) {
    const double current = bounded(sum[i], kCurrentLimit);
    I[i] = current;
    const double old = V[i];
    Vprev[i] = old;
    // A membrane without capacitance holds its voltage.
    const double rate = (current - old * Gmem[i]) / Cmem[i];
    const double dV = Cmem[i] != 0.0 ? rate : 0.0;
    moved[i] = old + dt * dV;
  }
  BUG_INDEPENDENT
  for (int i = begin; i < end; ++i) {
    const double held = bounded(moved[i], kVoltageLimit);
    const double v = std::fabs(held) < 1e-30 ? 0.0 : held;
    V[i] = v;
    F[i] = firingRate(v, Vt[i], Gain[i], rateOffset[i], saturation[i]);
  }
}

BUG_VECTOR_CLONES
void copyFrequencies(NeuronStates& states, double* __restrict source, int count) {
  const double* __restrict F = states.F;
  double* __restrict Fprev = states.Fprev;
  BUG_INDEPENDENT
  for (int i = 0; i < count; ++i) {
    Fprev[i] = F[i];
    source[i] = F[i];
  }
}

}  // namespace

void saveFrequencies(NeuronStates& states, NetworkPlan& plan) {
  const int count = plan.slotCount;
  double* source = plan.source.data();
  copyFrequencies(states, source, count);
  for (int i = count; i < plan.sourceSlots; ++i) source[i] = states.Fprev[i];
}

void computeCompoundInputs(NetworkPlan& plan) {
  // The currents go beyond the slots' frequencies and the 0 that they read.
  double* source = plan.source.data();
  gatedCurrents(plan.gated, source, source + plan.gated.firstSource);
  modulatedCurrents(plan.modulated, source, source + plan.modulated.firstSource);
}

void sumSynapticCurrents(NetworkPlan& plan) {
  double* positionSum = plan.positionSum;
  const int named = plan.namedCount;
  for (int p = 0; p < named; ++p) positionSum[p] = 0.0;
  const double* source = plan.source.data();
  const int32_t* inputSource = plan.inputSource.data();
  const double* inputFactor = plan.inputFactor.data();
  for (int t = 0; t < plan.stepCount; ++t) {
    const int32_t begin = plan.stepBegin[t];
    addStep(positionSum, source, inputSource + begin, inputFactor + begin, plan.stepWidth[t]);
  }
  for (int p = 0; p < named; ++p) plan.inputSum[plan.inputOrder[p]] = positionSum[p];
}

void integrateMembranes(NeuronStates& states, const NetworkPlan& plan) {
  for (int r = 0; r < plan.runCount; ++r)
    integrateRun(states, plan, plan.runBegin[r], plan.runEnd[r]);
}

}  // namespace bug
