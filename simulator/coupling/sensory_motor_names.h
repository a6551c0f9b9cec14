// What a neuron's name tells its sensory function and motor output: the leg
// (last two characters) and the side (last character).
#pragma once

#include <cstdint>

#include "simulator/network/records.h"

namespace bug {

inline constexpr int kNoLeg = -1;

struct NeuronCoupling {
  int8_t leg = kNoLeg;  // 0..5, or kNoLeg
  char last = '\0';     // last character of the name
};

enum class MotorKind : int8_t { none, forward, backward, lateral, foot, mouth };
inline constexpr int kMotorKinds = 6;

// The leg a name designates by its last two characters: a side character
// ('R' for right, anything else left) and a leg digit 1 to 3. kNoLeg when the
// name is shorter than two characters or does not end in 1..3.
int legFromName(const char (&name)[kNameSize]);
NeuronCoupling couplingOf(const char (&name)[kNameSize]);

}  // namespace bug
