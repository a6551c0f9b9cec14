// What the network text's writer and reader share: the units, the words for
// the codes, and the run-time slots that the linking step would fill in.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "simulator/files/source_lines.h"
#include "simulator/network/records.h"

namespace bug::network_fields {

// Unit exponents: the editor shows a stored value times 10^exponent.
inline constexpr int kMicro = 6;
inline constexpr int kNano = 9;
inline constexpr int kMilli = 3;
inline constexpr int kOne = 0;
inline constexpr int kPerMilli = -3;

inline constexpr const char* kSensoryWords[] = {
    "none",          "leg-angle-forward", "leg-angle-backward", "antenna-contact",
    "odor-strength", "energy-capacity",   "mouth-contact"};
inline constexpr const char* kMotorWords[] = {"none", "force", "state"};
inline constexpr const char* kForceWords[] = {"forward", "backward", "lateral"};
inline constexpr const char* kStateWords[] = {"foot", "mouth"};

inline bool isZero(float value) {
  return std::bit_cast<uint32_t>(value) == 0;
}

inline NameBytes nameOf(const char* field) {
  NameBytes bytes;
  std::memcpy(bytes.data(), field, bytes.size());
  return bytes;
}

inline void setName(char* field, const NameBytes& bytes) {
  std::memcpy(field, bytes.data(), bytes.size());
}

inline bool sameName(const char* a, const char* b) {
  return std::strncmp(a, b, bug::kNameSize) == 0;
}

// The slot the linking step would find for a name: the first named slot whose
// name matches, or 0 when none does.
inline int16_t slotOf(const bug::Network& network, const char* name) {
  for (int i = 0; i < network.neuronCount; ++i) {
    const bug::Neuron& n = network.neurons[size_t(i)];
    if (n.name[0] != '\0' && sameName(n.name, name)) return int16_t(i);
  }
  return 0;
}

inline int16_t defaultSenderIndex(const bug::Network& network, const bug::Connection& c) {
  return slotOf(network, c.senderName);
}

inline int16_t defaultCompoundIndex(const bug::Network& network, const bug::Connection& c) {
  return c.type != 0 ? slotOf(network, c.compoundName) : 0;
}

}  // namespace bug::network_fields
