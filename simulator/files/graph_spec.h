// The plot slots: what each of the five plot bands of the run screen shows.
// They are stored as the last 75 bytes of the environment file, and their
// neuron names are resolved to slots when a run is linked.
#pragma once

#include <cstdint>

#include "simulator/network/records.h"

namespace bug {

inline constexpr int kGraphSlots = 5;
inline constexpr int16_t kGraphNone = 0;
inline constexpr int16_t kGraphVariable = 1;
inline constexpr int16_t kGraphGait = 2;
inline constexpr int16_t kVariableV = 0;
inline constexpr int16_t kVariableF = 1;
inline constexpr int16_t kVariableI = 2;

struct GraphSpec {
  int16_t kind;
  char neuronName[kNameSize];
  int16_t neuronIndex;  // the slot of neuronName, taken when a run is linked
  int16_t variable;
  int16_t scale;  // 1..300
};

}  // namespace bug
