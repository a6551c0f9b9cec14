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
  plan.inputEnd.clear();
  plan.inputSource.clear();
  plan.inputFactor.clear();
  plan.compounds.clear();

  const int count = clampedCount(net.neuronCount, kMaxNeurons);
  plan.sourceSlots = count;
  auto readsSlot = [&](int16_t slot) {
    if (slot >= plan.sourceSlots) plan.sourceSlots = slot + 1;
  };
  for (int i = 0; i < count; ++i) {
    const Neuron& n = net.neurons[i];
    if (n.name[0] == '\0') continue;
    const int16_t slot = static_cast<int16_t>(i);
    const int k = plan.namedCount++;
    plan.named[k] = slot;
    plan.coupling[i] = couplingOf(n.name);
    plan.Gmem[k] = n.Gmem;
    plan.Cmem[k] = n.Cmem;
    plan.Vt[k] = n.Vt;
    plan.Gain[k] = n.Gain;
    plan.rateOffset[k] = double(n.Fmin) - double(n.Gain) * n.Vt;
    plan.saturation[k] = (1 - plan.rateOffset[k]) / n.Gain;
    // A list holds at most every record of the pool; a damaged list that runs
    // back on itself ends there. An input whose sender is no slot carries no
    // current and is left out.
    int16_t link = n.connections;
    for (int walked = 0; static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections;
         ++walked) {
      const Connection& c = net.connectionPool[link];
      if (isSlot(c.senderIndex)) {
        readsSlot(c.senderIndex);
        if (c.type > kDirect) {
          const bool hasCompound = isSlot(c.compoundIndex);
          if (hasCompound) readsSlot(c.compoundIndex);
          plan.inputSource.push_back(NetworkPlan::kCompoundSource +
                                     static_cast<int32_t>(plan.compounds.size()));
          plan.inputFactor.push_back(1.0);
          plan.compounds.push_back(
              {c.senderIndex, hasCompound ? c.compoundIndex : NetworkPlan::kZeroSource, c.current,
               hasCompound ? c.compoundCurrent : 0.0, double(c.state), c.type == kGated});
        } else {
          plan.inputSource.push_back(c.senderIndex);
          plan.inputFactor.push_back(c.current);
        }
      }
      link = c.next;
    }
    plan.inputEnd.push_back(static_cast<int32_t>(plan.inputSource.size()));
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
  plan.built = true;
}

}  // namespace bug
