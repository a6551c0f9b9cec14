// The network for a run as the update walks it, taken by the linking step:
// the named slots in order, every connection list flattened in list order
// with its currents, each named neuron's membrane and rate constants, and the
// neurons that have an intrinsic block, a sensory function or a motor output.
// The update reads these plain arrays instead of the linked records; the
// tables are not edited while a run goes on, and any edit takes effect at the
// next link. Intrinsic blocks, sensory and motor parameters are read from the
// tables on every tick.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/network/records.h"
#include "simulator/network/sensory_motor_names.h"

namespace bug {

struct SlotList {
  int count = 0;
  int16_t slots[kMaxNeurons]{};
};

inline constexpr int kSensoryCodes = 7;  // codes 0..6; other codes give no current

struct NetworkPlan {
  bool built = false;
  // The counts the plan was taken from; a change makes the update take it anew.
  int16_t neuronCount = 0;
  int16_t intrinsicCount = 0;
  int16_t connectionCount = 0;

  int namedCount = 0;
  int16_t named[kMaxNeurons]{};  // named slots in table order

  // Per named neuron (in the order of named), its membrane and rate
  // constants, widened to double: the rate is 0 below Vt, 1 from saturation
  // on, Gain x V + rateOffset between.
  double Gmem[kMaxNeurons]{};
  double Cmem[kMaxNeurons]{};
  double Vt[kMaxNeurons]{};
  double Gain[kMaxNeurons]{};
  double rateOffset[kMaxNeurons]{};  // Fmin - Gain x Vt
  double saturation[kMaxNeurons]{};  // (1 - rateOffset) / Gain

  // Every tick's input values: the previous frequencies per slot, a 0, then
  // the current of every GATED and MODULATED input.
  static constexpr int kZeroSource = kMaxNeurons;
  static constexpr int kCompoundSource = kMaxNeurons + 1;
  double source[kCompoundSource + kMaxConnections]{};

  // The inputs (incoming connections) of the named neurons, neuron after
  // neuron, each list in list order: input j adds source[inputSource[j]] x
  // inputFactor[j], the sender's frequency times the connection's current for
  // a DIRECT input, the compound input's current times 1 for the others.
  // Slots whose frequency is taken into source: those below neuronCount and
  // any beyond that a connection names.
  int sourceSlots = 0;
  std::vector<int32_t> inputEnd;  // per named neuron, the end of its inputs
  std::vector<int32_t> inputSource;
  std::vector<double> inputFactor;
  // GATED and MODULATED inputs, whose current is worked out before the sums.
  struct Compound {
    int32_t sender;    // source of the sender's frequency
    int32_t compound;  // source of the compound neuron's frequency, or the 0
    double current;
    double compoundCurrent;  // 0 without a compound neuron
    double state;
    bool gated;
  };
  std::vector<Compound> compounds;
  double inputSum[kMaxNeurons]{};  // per slot, this tick's total current

  int intrinsicNeuronCount = 0;
  int16_t withIntrinsic[kMaxNeurons]{};    // slots with an intrinsic block
  SlotList sensory[kSensoryCodes];         // per sensory function code, slots in order
  SlotList motor[kMotorKinds];             // per body input kind, slots in order
  NeuronCoupling coupling[kMaxNeurons]{};  // per slot, from its name
};

// Takes the plan from the tables (allocates; never called within a tick once
// the run has been linked).
void buildNetworkPlan(const Network& net, NetworkPlan& plan);

}  // namespace bug
