// The text form of a network: one block per neuron in the editor's units,
// its intrinsic current and its incoming connections by sender name, and the
// records that no neuron reaches. Record positions are written ("@N") only
// where the table order differs from the order of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "simulator/network/records.h"

namespace bug {

// The canonical text of a network whose neuron slots 0..neuronCount-1 are all
// named. Throws std::runtime_error with a one-line reason for a network that
// the text cannot express (an unnamed slot, a record reached twice, a
// circular connection list).
std::string networkToText(const bug::Network& network);
// A connection in a neuron's list from a name that no neuron of the network
// has (the sending neuron, or the compound neuron of a gated or modulated
// connection). The file is legal; a run that links it stops with the name.
struct UnknownNeuron {
  int line = 0;  // of the connection in the source
  std::string name;
  bool compound = false;
};

// The network of a source; throws SourceError (line and reason) on bad input.
bug::Network networkFromText(std::string_view source);
// The same, adding every connection from an unknown name to unknown.
bug::Network networkFromText(std::string_view source, std::vector<UnknownNeuron>& unknown);

}  // namespace bug
