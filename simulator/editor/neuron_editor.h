// The N command: the neuron editor (name screen, parameter screen,
// connection editor).
#pragma once

#include <string>

#include "platform/platform.h"
#include "simulator/network/records.h"

namespace bug {

void neuronEditor(platform::Platform& platform, Network& network, std::string& neuronFileName);

}  // namespace bug
