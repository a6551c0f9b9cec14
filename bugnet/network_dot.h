// A Graphviz diagram of a network: neurons with their sensory, motor and
// pacemaker roles, excitatory and inhibitory connections drawn differently,
// gated and modulated ones marked with their compound neuron.
#pragma once

#include <string>

#include "simulator/network/records.h"

namespace bugnet {

std::string networkToDot(const bug::Network& network, const std::string& title);

}  // namespace bugnet
