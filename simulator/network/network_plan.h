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
  int16_t named[kMaxNeurons]{};  // named slots in table order
  // The inputs (incoming connections) of the named neurons, taken round by
  // round: the first input of every neuron, then every second input, and so
  // on. A neuron's inputs still add up in list order, while the adds of one
  // round, each to another neuron, are independent of each other. Within a
  // round, DIRECT inputs come first and the others after them.
  struct Round {
    int32_t directEnd;    // end of the round in the direct lists
    int32_t compoundEnd;  // end of the round in the compound-add lists
  };
  std::vector<Round> rounds;
  std::vector<int16_t> directSlot;        // receiving slot
  std::vector<int16_t> directSender;      // sending slot
  std::vector<int16_t> directRecord;      // connection record
  std::vector<int16_t> compoundAddSlot;   // receiving slot
  std::vector<int32_t> compoundAddInput;  // index into the compound lists below
  // GATED and MODULATED inputs, whose current is worked out before the sums.
  std::vector<int16_t> compoundRecord;
  std::vector<int16_t> compoundSender;
  std::vector<int16_t> compoundSlot;  // the compound neuron's slot, -1 none
  std::vector<double> compoundValue;  // this tick's current in amperes
  double inputSum[kMaxNeurons]{};     // per slot, this tick's total current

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
