// For scale on the machine at hand: the bare neuron model as a plain C++
// loop, 37 neurons with 4 direct inputs each (one Euler step of the membrane
// and the rate function per neuron, nothing else), in the shape that speed
// figures for plain loops are usually quoted in. The core's update does more
// per tick: compound inputs, intrinsic blocks, external, sensory and motor
// coupling, and the bounds that keep every state finite.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "fastest_run.h"

namespace {

constexpr int kNeurons = 37;
constexpr int kInputs = 4;

struct PlainNetwork {
  double V[kNeurons], F[kNeurons], Fprev[kNeurons];
  double Gmem[kNeurons], Cmem[kNeurons], Vt[kNeurons], Gain[kNeurons], Fmin[kNeurons];
  int sender[kNeurons][kInputs];
  double current[kNeurons][kInputs];
};

void step(PlainNetwork& n) {
  const double dt = 0.005;
  for (int i = 0; i < kNeurons; ++i) n.Fprev[i] = n.F[i];
  for (int i = 0; i < kNeurons; ++i) {
    double I = 0;
    for (int k = 0; k < kInputs; ++k) I += n.Fprev[n.sender[i][k]] * n.current[i][k];
    double V = n.V[i] + dt * (I - n.Gmem[i] * n.V[i]) / n.Cmem[i];
    if (std::fabs(V) < 1e-30) V = 0;  // no subnormal arithmetic
    n.V[i] = V;
    const double F = V < n.Vt[i] ? 0.0 : n.Fmin[i] + n.Gain[i] * (V - n.Vt[i]);
    n.F[i] = F > 1 ? 1 : F;
  }
}

void PlainLoop37x4(benchmark::State& state) {
  PlainNetwork n{};
  std::mt19937 random(1);
  for (int i = 0; i < kNeurons; ++i) {
    n.V[i] = 0.01;
    n.Gmem[i] = 1e-6;
    n.Cmem[i] = 1e-8;
    n.Vt[i] = 0.01;
    n.Gain[i] = 100;
    n.Fmin[i] = 0.1;
    for (int k = 0; k < kInputs; ++k) {
      n.sender[i][k] = static_cast<int>(random() % kNeurons);
      n.current[i][k] = (static_cast<int>(random() % 200) - 100) * 1e-10;
    }
  }
  for (auto _ : state) {
    step(n);
    benchmark::DoNotOptimize(n);
  }
  state.counters["ticks/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(PlainLoop37x4)->Apply(addFastestRun);
