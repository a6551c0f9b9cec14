/*
 * Keeps the network's tables in step with the changes by starting over on each call: restore
 * copies back from the untouched original whatever the changes can reach, then make applies those
 * whose window holds the tick. No record of what was applied before is needed, so the result
 * depends only on the original, the changes and the tick. The original must therefore never be
 * edited.
 */
#include "simulator/experiments/table_changes.h"

#include <algorithm>

#include "simulator/files/network_fields.h"

namespace bug::experiments {
namespace {

// The end is exclusive, so of two windows 0 to 100 and 100 to 200 only the second acts at tick
// 100.
bool acts(const Change& change, int64_t tick) {
  return change.window.first <= tick && tick < change.window.end;
}

// The cast turns a negative index into a large one, so a single comparison rejects both ends of
// the range; null means the neuron has no block.
IntrinsicCurrent* blockOf(Network& net, int16_t neuron) {
  const int16_t block = net.neurons[neuron].intrinsic;
  if (static_cast<uint16_t>(block) >= kMaxIntrinsics) return nullptr;
  return &net.intrinsics[block];
}

void restore(Network& net, const Network& original, const Change& change) {
  Neuron& neuron = net.neurons[change.neuron];
  const Neuron& was = original.neurons[change.neuron];
  switch (change.kind) {
    case ChangeKind::set:
      if (change.field.neuronReal) {
        neuron.*change.field.neuronReal = was.*change.field.neuronReal;
      } else if (change.field.sensoryCode) {
        neuron.sensoryFunction = was.sensoryFunction;
      } else if (IntrinsicCurrent* block = blockOf(net, change.neuron)) {
        IntrinsicCurrent before = original.intrinsics[neuron.intrinsic];
        network_fields::intrinsicField(*block, change.field.intrinsicSlot) =
            network_fields::intrinsicField(before, change.field.intrinsicSlot);
      }
      break;
    case ChangeKind::weight:
      for (int16_t record : change.connections) {
        net.connectionPool[record].current = original.connectionPool[record].current;
      }
      break;
    case ChangeKind::cut: {
      // Puts back the list head, then the next of each record along the original list, which
      // relinks whatever an earlier cut took out. The walk follows original because the list in
      // net may skip records, and its count stops it if the links form a loop.
      neuron.connections = was.connections;
      int16_t link = was.connections;
      for (int walked = 0;
           static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections; ++walked) {
        net.connectionPool[link].next = original.connectionPool[link].next;
        link = original.connectionPool[link].next;
      }
      break;
    }
    default:
      break;
  }
}

// Keeps a pointer to the index that leads to the current record, so the head and a middle record
// are removed alike. In a list 4, 7, 9, cutting 7 writes 9 into the next of 4; link stays where it
// is, so 9 is tested in turn.
void unlink(Network& net, int16_t receiver, const std::vector<int16_t>& records) {
  int16_t* link = &net.neurons[receiver].connections;
  for (int walked = 0; static_cast<uint16_t>(*link) < kMaxConnections && walked < kMaxConnections;
       ++walked) {
    Connection& c = net.connectionPool[*link];
    if (std::find(records.begin(), records.end(), *link) != records.end()) {
      *link = c.next;
    } else {
      link = &c.next;
    }
  }
}

void make(Network& net, const Change& change) {
  Neuron& neuron = net.neurons[change.neuron];
  switch (change.kind) {
    case ChangeKind::set:
      if (change.field.neuronReal) {
        neuron.*change.field.neuronReal = change.real;
      } else if (change.field.sensoryCode) {
        neuron.sensoryFunction = change.code;
      } else if (IntrinsicCurrent* block = blockOf(net, change.neuron)) {
        network_fields::intrinsicField(*block, change.field.intrinsicSlot) = change.real;
      }
      break;
    case ChangeKind::weight:
      for (int16_t record : change.connections) net.connectionPool[record].current = change.real;
      break;
    case ChangeKind::cut:
      unlink(net, change.neuron, change.connections);
      break;
    default:
      break;
  }
}

}  // namespace

bool isTableChange(ChangeKind kind) {
  return kind == ChangeKind::set || kind == ChangeKind::weight || kind == ChangeKind::cut;
}

void applyTableChanges(Network& net, const Network& original, const std::vector<Change>& changes,
                       int64_t tick) {
  // All restoring comes before any making: in a single pass, the restore of a later change to the
  // same field would wipe out an earlier one that is acting. Among acting changes to one field the
  // last in the list wins.
  for (const Change& change : changes) {
    if (isTableChange(change.kind)) restore(net, original, change);
  }
  for (const Change& change : changes) {
    if (isTableChange(change.kind) && acts(change, tick)) make(net, change);
  }
}

}  // namespace bug::experiments
