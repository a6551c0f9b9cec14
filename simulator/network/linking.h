// The network's part of linking before a run: connection names resolved to
// slots, and the run-time fields reset so that every run starts alike.
#pragma once

#include <string>
#include <string_view>

#include "simulator/network/random.h"
#include "simulator/network/records.h"

namespace bug {

// A name the linking step could not resolve: the message and the hint that
// the simulator shows on rows 1 and 2.
struct LinkError {
  std::string message;
  std::string hint;
};

// The lowest named slot whose name equals the wanted one byte for byte, or -1.
int16_t findNeuron(const Network& net, std::string_view wanted);

// Resolves the sender and compound names of every named neuron's
// connections; false, with error filled, at the first name not found.
bool linkConnections(Network& net, LinkError& error);
// Every block below the count starts low, a RANDOM one with a new duration.
void resetIntrinsicCurrents(Network& net, Random& random);
// Every slot below the count starts at rest at its threshold.
void resetNeuronStates(Network& net);

}  // namespace bug
