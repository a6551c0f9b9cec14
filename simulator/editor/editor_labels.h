// The words the editor shows for the codes of the network records.
#pragma once

#include <cstdint>

#include "simulator/network/records.h"

namespace bug {

// Codes outside their tables are shown and treated as NONE.
bool hasSensoryFunction(const Neuron& neuron);
bool hasMotorOutput(const Neuron& neuron);

const char* intrinsicLabel(const Neuron& neuron, const IntrinsicCurrent& block);
const char* sensoryFunctionLabel(int16_t code);
const char* motorTypeLabel(int16_t code);
const char* motorSubtypeLabel(int16_t motorType, int16_t subtype);
const char* connectionTypeLabel(int16_t type);

}  // namespace bug
