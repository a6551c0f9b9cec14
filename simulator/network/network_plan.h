// The network for a run as the update walks it, taken by the linking step:
// the named slots, every connection list flattened with its currents, each
// slot's membrane and rate constants, and the neurons that have an intrinsic
// block. The update reads these plain arrays instead of the linked records;
// the tables are not edited while a run goes on, and any edit takes effect at
// the next link. The intrinsic blocks are read from the tables on every tick.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/network/records.h"

namespace bug {

// Connections whose current depends on a compound neuron, one kind of them
// (GATED or MODULATED), one array per quantity. Entry q's current goes to
// source[firstSource + q].
struct CompoundInputs {
  int32_t firstSource = 0;
  std::vector<int32_t> sender;    // source of the sender's frequency
  std::vector<int32_t> compound;  // source of the compound neuron's frequency, or the 0
  std::vector<double> current;
  std::vector<double> compoundCurrent;  // 0 without a compound neuron
  std::vector<double> state;            // GATED only
};

struct NetworkPlan {
  bool built = false;
  // The counts the plan was taken from; a change makes the update take it anew.
  int16_t neuronCount = 0;
  int16_t intrinsicCount = 0;
  int16_t connectionCount = 0;

  int slotCount = 0;  // slots below neuronCount
  int namedCount = 0;
  int16_t named[kMaxNeurons]{};  // named slots in table order
  // The named slots as runs of consecutive slots [runBegin, runEnd).
  int runCount = 0;
  int16_t runBegin[kMaxNeurons]{};
  int16_t runEnd[kMaxNeurons]{};

  // Per slot, the membrane and rate constants widened to double: the rate is
  // 0 below Vt, 1 from saturation on, Gain x V + rateOffset between.
  alignas(64) double Gmem[kMaxNeurons]{};
  alignas(64) double Cmem[kMaxNeurons]{};
  alignas(64) double Vt[kMaxNeurons]{};
  alignas(64) double Gain[kMaxNeurons]{};
  alignas(64) double rateOffset[kMaxNeurons]{};  // Fmin - Gain x Vt
  alignas(64) double saturation[kMaxNeurons]{};  // (1 - rateOffset) / Gain

  // Every tick's input values: the previous frequencies per slot, a 0, then
  // the current of every GATED and MODULATED input.
  static constexpr int kZeroSource = kMaxNeurons;
  static constexpr int kCompoundSource = kMaxNeurons + 1;
  std::vector<double> source;
  // Slots whose frequency is taken into source: those below neuronCount and
  // any beyond that a connection names.
  int sourceSlots = 0;
  CompoundInputs gated;
  CompoundInputs modulated;

  // The synaptic sums, each neuron's inputs (incoming connections) in list
  // order. The named neurons are summed in input order, most inputs first, so
  // that the t-th inputs of all neurons that have one form one run: step t
  // adds source[inputSource[j]] x inputFactor[j], j = stepBegin[t] + p, to
  // the sum of position p for every p below stepWidth[t]. A DIRECT input
  // takes the sender's frequency times the connection's current, a compound
  // input its worked-out current times 1.
  int16_t inputOrder[kMaxNeurons]{};  // the slot at each position
  int stepCount = 0;
  std::vector<int32_t> stepBegin;
  std::vector<int32_t> stepWidth;
  std::vector<int32_t> inputSource;
  std::vector<double> inputFactor;
  alignas(64) double positionSum[kMaxNeurons]{};  // per position, the synaptic sum
  alignas(64) double inputSum[kMaxNeurons]{};     // per slot, this tick's total current

  int intrinsicNeuronCount = 0;
  int16_t withIntrinsic[kMaxNeurons]{};  // slots with an intrinsic block
};

// Takes the plan from the tables (allocates; never called within a tick once
// the run has been linked).
void buildNetworkPlan(const Network& net, NetworkPlan& plan);
// Whether the plan was taken from tables of the network's counts; a plan
// taken from other counts is taken anew by the next tick.
inline bool planIsCurrent(const NetworkPlan& plan, const Network& net) {
  return plan.built && plan.neuronCount == net.neuronCount &&
         plan.intrinsicCount == net.intrinsicCount && plan.connectionCount == net.connectionCount;
}

}  // namespace bug
