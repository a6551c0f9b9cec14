// The shape of the network for a run, taken by the linking step: the named
// slots in order, every connection list flattened in list order, and the
// neurons that have an intrinsic block, a sensory function or a motor output.
// The update walks these plain arrays instead of the linked records. Only
// the structure is taken; parameters (currents, membrane values, intrinsic
// settings) are read from the tables on every tick.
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
  int16_t named[kMaxNeurons]{};           // named slots in table order
  int32_t firstInput[kMaxNeurons + 1]{};  // per named index: its range in the lists below
  std::vector<int16_t> inputRecord;       // connection record per input
  std::vector<int16_t> inputSender;       // sender slot per input
  std::vector<int32_t> compoundInputs;    // inputs of GATED and MODULATED connections
  std::vector<int16_t> compoundSlot;      // compound slot per compoundInputs entry, -1 none
  std::vector<double> contribution;       // per input, this tick's current in amperes
  // The inputs again, first inputs of every neuron, then second inputs, and
  // so on: each neuron's inputs still add up in list order, while the adds of
  // one round are independent of each other.
  std::vector<int16_t> roundSlot;
  std::vector<int32_t> roundInput;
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
