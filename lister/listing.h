// The parameter listing of a network: every named neuron with its membrane,
// intrinsic current, sensory function, motor output and incoming
// connections, in the editor's units.
#pragma once

#include <string>

#include "platform/printer.h"
#include "simulator/network/records.h"

namespace lister {

// True when every named neuron's connection list ends: a list that runs on
// for more records than the table holds goes round in a circle.
bool connectionListsEnd(const bug::Network& network);

// Prints the listing, headed by fileName as typed. Every connection list
// must end (connectionListsEnd).
void printListing(platform::Printer& printer, const std::string& fileName,
                  const bug::Network& network);

}  // namespace lister
