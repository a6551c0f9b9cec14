/*
 * Edits one neuron on copies and writes them into the network tables on a save. openNeuron or
 * createNeuron fills the WorkingCopy; the connection list goes into connectionPool just past the
 * counted records, where the editing functions change it until saveNeuron, deleteNeuron or
 * dropWorkingCopy ends the edit. Because the list's place is computed from connectionCount,
 * nothing else may change that count or write past it while a neuron is open. createNeuron counts
 * its slot at once, and leaving without a save takes that back.
 */
#include "simulator/editor/working_copy.h"

#include <algorithm>
#include <cstring>

#include "simulator/network/linking.h"

namespace bug {

std::string refusalMessage(Refusal refusal) {
  switch (refusal) {
    case Refusal::neuronsFull:
      return "No room for another neuron (200 in use). Press a key.";
    case Refusal::blocksFull:
      return "No room for another intrinsic current (50 in use). Press a key.";
    case Refusal::connectionsFull:
      return "No room for more connections (400 records). Press a key.";
    case Refusal::none:
      break;
  }
  return "";
}

Neuron emptyNeuron() {
  Neuron neuron{};
  neuron.intrinsic = kNoLink;
  neuron.connections = kNoLink;
  return neuron;
}

std::string neuronName(const Neuron& neuron) {
  return std::string(neuron.name, strnlen(neuron.name, kNameSize - 1));
}

void setName(char (&field)[kNameSize], std::string_view text) {
  const size_t length = std::min<size_t>(text.size(), kNameSize - 1);
  std::memcpy(field, text.data(), length);
  field[length] = 0;
}

// Stored names are cut by setName, so the typed text is cut the same way: "ABCDEFGH" looks for
// "ABCDEF".
int findTypedNeuron(const Network& network, std::string_view name) {
  return findNeuron(network, name.substr(0, kNameSize - 1));
}

Connection& workingRecord(Network& network, int index) {
  return network.connectionPool[network.connectionCount + index];
}

const Connection& workingRecord(const Network& network, int index) {
  return network.connectionPool[network.connectionCount + index];
}

namespace {

// Room for a working list of this length after the records in use.
bool listFits(const Network& network, int length) {
  return network.connectionCount + length <= kMaxConnections;
}

// The block a neuron without one would get: the next free slot, or an all-zero
// block when every slot is in use.
IntrinsicCurrent nextFreeBlock(const Network& network) {
  if (network.intrinsicCount < kMaxIntrinsics) return network.intrinsics[network.intrinsicCount];
  return IntrinsicCurrent{};
}

}  // namespace

Refusal openNeuron(Network& network, int slot, WorkingCopy& working) {
  const Neuron& neuron = network.neurons[slot];
  // Count first, bounded by the room there is, so that a list too long (or a
  // list that loops) is refused before anything is copied.
  int length = 0;
  for (int16_t link = neuron.connections; link != kNoLink;
       link = network.connectionPool[link].next) {
    if (!listFits(network, length + 1)) return Refusal::connectionsFull;
    ++length;
  }
  working = WorkingCopy{};
  working.neuron = neuron;
  working.block =
      neuron.intrinsic != kNoLink ? network.intrinsics[neuron.intrinsic] : nextFreeBlock(network);
  working.targetSlot = static_cast<int16_t>(slot);
  int index = 0;
  for (int16_t link = neuron.connections; link != kNoLink;
       link = network.connectionPool[link].next) {
    // The copies still carry their old next links; order in the working list is by index, and
    // saving sets the links anew.
    workingRecord(network, index++) = network.connectionPool[link];
  }
  working.n = static_cast<int16_t>(length);
  return Refusal::none;
}

Refusal createNeuron(Network& network, std::string_view name, WorkingCopy& working) {
  if (network.neuronCount >= kMaxNeurons) return Refusal::neuronsFull;
  // The slot is counted now, but its stored name stays empty until saveNeuron. Lowering the count
  // is enough to take it back as long as it is the last slot.
  const int slot = network.neuronCount++;
  network.neurons[slot] = emptyNeuron();
  working = WorkingCopy{};
  working.neuron = emptyNeuron();
  setName(working.neuron.name, name);
  working.block = nextFreeBlock(network);
  working.created = true;
  working.targetSlot = static_cast<int16_t>(slot);
  return Refusal::none;
}

Refusal cycleIntrinsic(const Network& network, WorkingCopy& working) {
  // Switching on only notes the index the block would get; intrinsicCount rises in saveNeuron. A
  // neuron switched off and on again gets this new index, not its former one, while the other
  // values in working.block survive.
  if (working.neuron.intrinsic == kNoLink) {
    if (network.intrinsicCount >= kMaxIntrinsics) return Refusal::blocksFull;
    working.neuron.intrinsic = network.intrinsicCount;
    working.block.isRandom = 0;
  } else if (working.block.isRandom == 0) {
    working.block.isRandom = 1;
  } else {
    working.neuron.intrinsic = kNoLink;
  }
  return Refusal::none;
}

void dropWorkingCopy(Network& network, const WorkingCopy& working) {
  if (working.created) --network.neuronCount;
}

void deleteNeuron(Network& network, const WorkingCopy& working) {
  Neuron& slot = network.neurons[working.targetSlot];
  // Clearing the name takes the neuron out of the search by name without moving the slots of the
  // others.
  if (std::strncmp(working.neuron.name, slot.name, kNameSize) == 0) slot.name[0] = 0;
  if (working.created) --network.neuronCount;
}

namespace {

// Moves working records from..n-1 to the records at connectionCount onward,
// links them in order and counts them in. Returns the first one's index.
int16_t appendWorkingRecords(Network& network, int from, int n) {
  const int16_t first = network.connectionCount;
  // Records move down or stay, so going upward reads each one before it can be overwritten. With
  // connectionCount 100, from 2 and n 4, records 102 and 103 go to 100 and 101, and the count
  // becomes 102.
  for (int k = from; k < n; ++k) {
    Connection& record = network.connectionPool[first + (k - from)];
    record = workingRecord(network, k);
    record.next = k + 1 < n ? static_cast<int16_t>(first + (k - from) + 1) : kNoLink;
  }
  network.connectionCount = static_cast<int16_t>(first + (n - from));
  return first;
}

// Overwrites a record with a working record, keeping the record's link.
void overwriteKeepingNext(Connection& record, const Connection& source) {
  const int16_t next = record.next;
  record = source;
  record.next = next;
}

// Reuses the records of the old list first and appends only what is left over. An old list of 2
// saved with n = 4 has both records overwritten, then the second linked to the two appended ones.
void writeBackList(Network& network, Neuron& target, int16_t oldFirst, int n) {
  if (n == 0) {
    target.connections = kNoLink;
    return;
  }
  if (oldFirst == kNoLink) {
    target.connections = appendWorkingRecords(network, 0, n);
    return;
  }
  target.connections = oldFirst;
  int16_t link = oldFirst;
  for (int k = 0;; ++k) {
    Connection& record = network.connectionPool[link];
    overwriteKeepingNext(record, workingRecord(network, k));
    if (k == n - 1) {
      record.next = kNoLink;
      return;
    }
    if (record.next == kNoLink) {
      // The link must be set before the append, which raises connectionCount past the first
      // appended record.
      record.next = network.connectionCount;
      appendWorkingRecords(network, k + 1, n);
      return;
    }
    link = record.next;
  }
}

}  // namespace

// An opened neuron whose name was changed is saved as a new one, and the stored one stays as it
// was. Both refusals come before the first write. Pool room needs no check, since openNeuron and
// addConnection already kept the working list inside it.
Refusal saveNeuron(Network& network, WorkingCopy& working) {
  const bool hasBlock = working.neuron.intrinsic != kNoLink;
  const bool saveAsNew =
      !working.created &&
      std::strncmp(working.neuron.name, network.neurons[working.targetSlot].name, kNameSize) != 0;
  if (saveAsNew && network.neuronCount >= kMaxNeurons) return Refusal::neuronsFull;
  if (hasBlock && (saveAsNew || working.neuron.intrinsic == network.intrinsicCount) &&
      network.intrinsicCount >= kMaxIntrinsics) {
    return Refusal::blocksFull;
  }

  if (saveAsNew) {
    // The new neuron gets a block of its own; otherwise both neurons would share one.
    if (hasBlock) working.neuron.intrinsic = network.intrinsicCount;
    working.targetSlot = network.neuronCount++;
    // With no old list to reuse, writeBackList appends every record and leaves the first neuron's
    // list untouched.
    network.neurons[working.targetSlot].intrinsic = kNoLink;
    network.neurons[working.targetSlot].connections = kNoLink;
  }
  Neuron& target = network.neurons[working.targetSlot];
  // Read before the assignment below, which overwrites the slot's link with the working copy's.
  const int16_t oldFirst = target.connections;
  target = working.neuron;
  if (hasBlock) {
    network.intrinsics[target.intrinsic] = working.block;
    // An index equal to the count is a block not yet counted in; a lower one was overwritten in
    // place.
    if (target.intrinsic == network.intrinsicCount) ++network.intrinsicCount;
  }
  writeBackList(network, target, oldFirst, working.n);
  return Refusal::none;
}

bool listCanGrow(const Network& network, const WorkingCopy& working) {
  return listFits(network, working.n + 1);
}

Refusal addConnection(Network& network, WorkingCopy& working, std::string_view senderName) {
  if (!listCanGrow(network, working)) return Refusal::connectionsFull;
  Connection& record = workingRecord(network, working.n++);
  setName(record.senderName, senderName);
  record.current = 0;
  record.type = kDirect;
  record.compoundName[0] = 0;
  record.compoundCurrent = 0;
  record.state = 0;
  return Refusal::none;
}

// index must lie in 0..n-1. With n = 4 and index 1, records 2 and 3 move to 1 and 2, and n becomes
// 3.
void deleteConnection(Network& network, WorkingCopy& working, int index) {
  for (int k = index; k + 1 < working.n; ++k) {
    workingRecord(network, k) = workingRecord(network, k + 1);
  }
  --working.n;
}

}  // namespace bug
