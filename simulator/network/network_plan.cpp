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
  plan.inputRecord.clear();
  plan.inputSender.clear();
  plan.compoundInputs.clear();
  plan.compoundSlot.clear();

  const int count = clampedCount(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    const Neuron& n = net.neurons[i];
    if (n.name[0] == '\0') continue;
    const int16_t slot = static_cast<int16_t>(i);
    plan.firstInput[plan.namedCount] = static_cast<int32_t>(plan.inputRecord.size());
    plan.named[plan.namedCount++] = slot;
    plan.coupling[i] = couplingOf(n.name);
    // A list holds at most every record of the pool; a damaged list that runs
    // back on itself ends there. An input whose sender is no slot carries no
    // current and is left out.
    int16_t link = n.connections;
    for (int walked = 0; static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections;
         ++walked) {
      const Connection& c = net.connectionPool[link];
      if (isSlot(c.senderIndex)) {
        if (c.type > kDirect) {
          plan.compoundInputs.push_back(static_cast<int32_t>(plan.inputRecord.size()));
          plan.compoundSlot.push_back(isSlot(c.compoundIndex) ? c.compoundIndex : int16_t{-1});
        }
        plan.inputRecord.push_back(link);
        plan.inputSender.push_back(c.senderIndex);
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
  plan.firstInput[plan.namedCount] = static_cast<int32_t>(plan.inputRecord.size());
  plan.contribution.assign(plan.inputRecord.size(), 0.0);
  plan.roundSlot.clear();
  plan.roundInput.clear();
  for (int32_t round = 0;; ++round) {
    bool any = false;
    for (int k = 0; k < plan.namedCount; ++k) {
      const int32_t input = plan.firstInput[k] + round;
      if (input >= plan.firstInput[k + 1]) continue;
      plan.roundSlot.push_back(plan.named[k]);
      plan.roundInput.push_back(input);
      any = true;
    }
    if (!any) break;
  }
  plan.built = true;
}

}  // namespace bug
