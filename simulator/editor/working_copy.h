// The editor's working copies of one neuron and the rules that write them
// back into the network tables. The tables change only through the functions
// here; every function that would need room the tables lack refuses and
// changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulator/network/records.h"

namespace bug {

// The working list is not held here: its n records stand in connectionPool
// right after the records in use, at connectionCount, connectionCount + 1, ...
// (they are not counted in connectionCount).
struct WorkingCopy {
  Neuron neuron{};
  IntrinsicCurrent block{};
  int16_t n = 0;  // working list length
  bool created = false;
  int16_t targetSlot = 0;
};

enum class Refusal { none, neuronsFull, blocksFull, connectionsFull };

// One line for row 23; empty for Refusal::none.
std::string refusalMessage(Refusal refusal);

// A neuron record with every byte zero and both links none.
Neuron emptyNeuron();
// The name as a string (at most 6 characters).
std::string neuronName(const Neuron& neuron);
// Copies at most 6 characters and the terminator; the bytes after the
// terminator stay as they stand.
void setName(char (&field)[kNameSize], std::string_view text);

// The neuron a typed name opens: the first named slot whose name equals the
// text's first 6 characters, or -1.
int findTypedNeuron(const Network& network, std::string_view name);

// Opens an existing neuron: copies its record, its block (or the next free
// block slot) and its list into the working list. Refuses when the list does
// not fit into the pool after the records in use.
Refusal openNeuron(Network& network, int slot, WorkingCopy& working);
// Creates a neuron in slot neuronCount with the name and opens it.
Refusal createNeuron(Network& network, std::string_view name, WorkingCopy& working);

Connection& workingRecord(Network& network, int index);
const Connection& workingRecord(const Network& network, int index);

// Enter on the intrinsic-current row: OFF, NON-RANDOM, RANDOM, OFF.
Refusal cycleIntrinsic(const Network& network, WorkingCopy& working);

// Esc: drops the working copies.
void dropWorkingCopy(Network& network, const WorkingCopy& working);
// Ctrl-D: deletes the neuron when its name was not changed.
void deleteNeuron(Network& network, const WorkingCopy& working);
// Ctrl-S: writes the working copies back. On a refusal nothing changed and
// the working copies stay open.
Refusal saveNeuron(Network& network, WorkingCopy& working);

// The connection editor's changes to the working list.
bool listCanGrow(const Network& network, const WorkingCopy& working);
Refusal addConnection(Network& network, WorkingCopy& working, std::string_view senderName);
void deleteConnection(Network& network, WorkingCopy& working, int index);

}  // namespace bug
