/*
 * Flattens the linked neuron and connection records into the arrays that the update kernels read.
 * buildNetworkPlan empties the old plan, then visits the named slots in table order, collecting
 * their constants, runs and input lists. Only when all lists are known can it place the compound
 * currents in source and let layOutSteps turn the lists into steps. The sender and compound
 * indices must already be resolved by linkConnections.
 */
#include "simulator/network/network_plan.h"

#include <algorithm>

#include "simulator/common/conversions.h"
#include "simulator/network/firing_rate.h"

namespace bug {
namespace {

bool isSlot(int16_t slot) {
  return static_cast<uint16_t>(slot) < kMaxNeurons;
}

void clear(CompoundInputs& inputs) {
  inputs.sender.clear();
  inputs.compound.clear();
  inputs.current.clear();
  inputs.compoundCurrent.clear();
  inputs.state.clear();
}

// One input as its list gives it: a DIRECT input reads source slot `source`
// with factor `current`; a compound input is entry `index` of its kind.
struct ListedInput {
  int32_t source;
  double current;
  CompoundInputs* kind;  // null for DIRECT
  int32_t index;
};

// Walks a neuron's list. A list holds at most every record of the pool; a
// damaged list that runs back on itself ends there. An input whose sender is
// no slot carries no current and is left out.
void listInputs(const Network& net, const Neuron& n, NetworkPlan& plan,
                std::vector<ListedInput>& inputs) {
  // Raises sourceSlots to cover a slot beyond the count: with 5 slots in use, a connection naming
  // slot 9 makes it 10.
  auto readsSlot = [&](int16_t slot) {
    if (slot >= plan.sourceSlots) plan.sourceSlots = slot + 1;
  };
  int16_t link = n.connections;
  for (int walked = 0; static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections;
       ++walked) {
    const Connection& c = net.connectionPool[link];
    // Taken before the checks, so that a skipped record still leads on to the next.
    link = c.next;
    if (!isSlot(c.senderIndex)) continue;
    readsSlot(c.senderIndex);
    if (c.type <= kDirect) {
      inputs.push_back({c.senderIndex, c.current, nullptr, 0});
      continue;
    }
    const bool hasCompound = isSlot(c.compoundIndex);
    if (hasCompound) readsSlot(c.compoundIndex);
    CompoundInputs& kind = c.type == kGated ? plan.gated : plan.modulated;
    // The entry's index is the size before the pushes below. Its factor is 1 because the kernel
    // has already multiplied by the connection's current.
    inputs.push_back({0, 1.0, &kind, static_cast<int32_t>(kind.sender.size())});
    kind.sender.push_back(c.senderIndex);
    // Without a compound neuron the effect reads 0: a MODULATED current passes unchanged and a
    // GATED one is scaled by its state alone.
    kind.compound.push_back(hasCompound ? c.compoundIndex : NetworkPlan::kZeroSource);
    kind.current.push_back(c.current);
    kind.compoundCurrent.push_back(hasCompound ? c.compoundCurrent : 0.0);
    if (c.type == kGated) kind.state.push_back(c.state);
  }
}

void takeConstants(const Neuron& n, int slot, NetworkPlan& plan) {
  const RateConstants rate = rateConstantsOf(n);
  plan.Gmem[slot] = n.Gmem;
  plan.Cmem[slot] = n.Cmem;
  plan.Vt[slot] = rate.Vt;
  plan.Gain[slot] = rate.Gain;
  plan.rateOffset[slot] = rate.offset;
  plan.saturation[slot] = rate.saturation;
}

// Relies on slots arriving in ascending order: 0, 1, 3 give the runs [0, 2) and [3, 4).
void addToRuns(NetworkPlan& plan, int16_t slot) {
  if (plan.runCount > 0 && plan.runEnd[plan.runCount - 1] == slot) {
    ++plan.runEnd[plan.runCount - 1];
    return;
  }
  plan.runBegin[plan.runCount] = slot;
  plan.runEnd[plan.runCount] = static_cast<int16_t>(slot + 1);
  ++plan.runCount;
}

// Lays the inputs out step by step in input order (see NetworkPlan).
void layOutSteps(NetworkPlan& plan, const std::vector<std::vector<ListedInput>>& lists) {
  std::vector<int> byCount(plan.namedCount);
  for (int k = 0; k < plan.namedCount; ++k) byCount[k] = k;
  // Equal counts fall back to table order, which makes the result independent of how std::sort
  // treats ties.
  std::sort(byCount.begin(), byCount.end(), [&](int a, int b) {
    return lists[a].size() != lists[b].size() ? lists[a].size() > lists[b].size() : a < b;
  });
  for (int p = 0; p < plan.namedCount; ++p) plan.inputOrder[p] = plan.named[byCount[p]];
  auto inputCount = [&](int position) { return static_cast<int>(lists[byCount[position]].size()); };
  // The first position has the longest list. Lists of 1, 3 and 2 inputs are ordered 1, 2, 0 and
  // give three steps of widths 3, 2 and 1, beginning at 0, 3 and 5.
  plan.stepCount = plan.namedCount > 0 ? inputCount(0) : 0;
  for (int t = 0; t < plan.stepCount; ++t) {
    plan.stepBegin.push_back(static_cast<int32_t>(plan.inputSource.size()));
    int width = 0;
    // Counts fall along the positions, so the first neuron without a t-th input ends the step.
    while (width < plan.namedCount && inputCount(width) > t) {
      const ListedInput& in = lists[byCount[width]][t];
      plan.inputSource.push_back(in.kind == nullptr ? in.source : in.kind->firstSource + in.index);
      plan.inputFactor.push_back(in.current);
      ++width;
    }
    plan.stepWidth.push_back(width);
  }
}

}  // namespace

void buildNetworkPlan(const Network& net, NetworkPlan& plan) {
  // Stored as the tables give them, because planIsCurrent compares them with the network's own
  // counts.
  plan.neuronCount = net.neuronCount;
  plan.intrinsicCount = net.intrinsicCount;
  plan.connectionCount = net.connectionCount;
  plan.namedCount = 0;
  plan.runCount = 0;
  plan.intrinsicNeuronCount = 0;
  clear(plan.gated);
  clear(plan.modulated);
  plan.stepBegin.clear();
  plan.stepWidth.clear();
  plan.inputSource.clear();
  plan.inputFactor.clear();

  const int count = countInUse(net.neuronCount, kMaxNeurons);
  plan.slotCount = count;
  plan.sourceSlots = count;
  std::vector<std::vector<ListedInput>> lists;
  for (int i = 0; i < count; ++i) {
    const Neuron& n = net.neurons[i];
    if (n.name[0] == '\0') continue;
    const int16_t slot = static_cast<int16_t>(i);
    plan.named[plan.namedCount++] = slot;
    addToRuns(plan, slot);
    takeConstants(n, i, plan);
    // A neuron without inputs gets an empty list too, which keeps lists[k] in step with named[k].
    listInputs(net, n, plan, lists.emplace_back());
    if (static_cast<uint16_t>(n.intrinsic) < kMaxIntrinsics) {
      plan.withIntrinsic[plan.intrinsicNeuronCount++] = slot;
    }
  }
  plan.gated.firstSource = NetworkPlan::kCompoundSource;
  plan.modulated.firstSource =
      plan.gated.firstSource + static_cast<int32_t>(plan.gated.sender.size());
  // With 2 GATED and 3 MODULATED inputs, the latter start at kCompoundSource + 2 and source has
  // kCompoundSource + 5 entries. The zero fill also supplies the 0 at kZeroSource.
  plan.source.assign(plan.modulated.firstSource + plan.modulated.sender.size(), 0.0);
  layOutSteps(plan, lists);
  plan.built = true;
}

}  // namespace bug
