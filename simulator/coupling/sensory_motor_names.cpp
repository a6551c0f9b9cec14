/*
 * Reads a leg and a side character from the end of a neuron's name.
 */
#include "simulator/coupling/sensory_motor_names.h"

#include <cstring>

namespace bug {

int legFromName(const char (&name)[kNameSize]) {
  const size_t length = strnlen(name, kNameSize);
  if (length < 2) return kNoLeg;
  const char side = name[length - 2];
  const char digit = name[length - 1];
  if (digit < '1' || digit > '3') return kNoLeg;
  // 'R' with '2' gives 2 + 2 = 4, any other side -1 + 2 = 1.
  return (side == 'R' ? 2 : -1) + (digit - '0');
}

NeuronCoupling couplingOf(const char (&name)[kNameSize]) {
  const size_t length = strnlen(name, kNameSize);
  return {static_cast<int8_t>(legFromName(name)), length > 0 ? name[length - 1] : '\0'};
}

}  // namespace bug
