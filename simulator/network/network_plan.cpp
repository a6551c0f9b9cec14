#include "simulator/network/network_plan.h"

#include "simulator/network/sensory_motor.h"

namespace bug {
namespace {

int clampedCount(int16_t count, int capacity) {
  return count < 0 ? 0 : (count > capacity ? capacity : count);
}

bool isSlot(int16_t slot) {
  return static_cast<uint16_t>(slot) < kMaxNeurons;
}

void add(SlotList& list, int16_t slot) {
  list.slots[list.count++] = slot;
}

}  // namespace

void buildNetworkPlan(const Network& net, NetworkPlan& plan) {
  plan.neuronCount = net.neuronCount;
  plan.intrinsicCount = net.intrinsicCount;
  plan.connectionCount = net.connectionCount;
  plan.namedCount = 0;
  plan.intrinsicNeuronCount = 0;
  for (SlotList& list : plan.sensory) list.count = 0;
  for (SlotList& list : plan.motor) list.count = 0;
  plan.compoundRecord.clear();
  plan.compoundSender.clear();
  plan.compoundSlot.clear();

  // Per named neuron, its inputs in list order: a direct input as its
  // connection record, a compound one as -1 - its index in the compound lists.
  std::vector<std::vector<int32_t>> inputs;
  const int count = clampedCount(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    const Neuron& n = net.neurons[i];
    if (n.name[0] == '\0') continue;
    const int16_t slot = static_cast<int16_t>(i);
    plan.named[plan.namedCount++] = slot;
    plan.coupling[i] = couplingOf(n.name);
    std::vector<int32_t>& list = inputs.emplace_back();
    // A list holds at most every record of the pool; a damaged list that runs
    // back on itself ends there. An input whose sender is no slot carries no
    // current and is left out.
    int16_t link = n.connections;
    for (int walked = 0; static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections;
         ++walked) {
      const Connection& c = net.connectionPool[link];
      if (isSlot(c.senderIndex)) {
        if (c.type > kDirect) {
          list.push_back(-1 - static_cast<int32_t>(plan.compoundRecord.size()));
          plan.compoundRecord.push_back(link);
          plan.compoundSender.push_back(c.senderIndex);
          plan.compoundSlot.push_back(isSlot(c.compoundIndex) ? c.compoundIndex : int16_t{-1});
        } else {
          list.push_back(link);
        }
      }
      link = c.next;
    }
    if (static_cast<uint16_t>(n.intrinsic) < kMaxIntrinsics) {
      plan.withIntrinsic[plan.intrinsicNeuronCount++] = slot;
    }
    if (n.sensoryFunction > kSensoryNone && n.sensoryFunction < kSensoryCodes) {
      const bool needsLeg =
          n.sensoryFunction == kLegAngleForward || n.sensoryFunction == kLegAngleBackward;
      if (!needsLeg || plan.coupling[i].leg != kNoLeg) add(plan.sensory[n.sensoryFunction], slot);
    }
    const MotorKind kind = motorKindOf(n, plan.coupling[i]);
    if (kind != MotorKind::none) add(plan.motor[static_cast<int>(kind)], slot);
  }
  plan.compoundValue.assign(plan.compoundRecord.size(), 0.0);

  plan.rounds.clear();
  plan.directSlot.clear();
  plan.directSender.clear();
  plan.directRecord.clear();
  plan.compoundAddSlot.clear();
  plan.compoundAddInput.clear();
  for (size_t round = 0;; ++round) {
    bool any = false;
    for (int k = 0; k < plan.namedCount; ++k) {
      if (round >= inputs[k].size()) continue;
      any = true;
      const int32_t input = inputs[k][round];
      if (input >= 0) {
        plan.directSlot.push_back(plan.named[k]);
        plan.directSender.push_back(net.connectionPool[input].senderIndex);
        plan.directRecord.push_back(static_cast<int16_t>(input));
      }
    }
    for (int k = 0; k < plan.namedCount; ++k) {
      if (round >= inputs[k].size() || inputs[k][round] >= 0) continue;
      plan.compoundAddSlot.push_back(plan.named[k]);
      plan.compoundAddInput.push_back(-1 - inputs[k][round]);
    }
    if (!any) break;
    plan.rounds.push_back({static_cast<int32_t>(plan.directSlot.size()),
                           static_cast<int32_t>(plan.compoundAddSlot.size())});
  }
  plan.built = true;
}

}  // namespace bug
