// What the network text's writer and reader share: the units, the words for
// the codes, and the run-time slots that the linking step would fill in.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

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

// The membrane lines of a neuron: field, unit exponent and unit word.
struct MembraneField {
  const char* name;
  float Neuron::*field;
  int exponent;
  const char* unit;
};
inline constexpr MembraneField kMembraneFields[] = {{"Gmem", &Neuron::Gmem, kMicro, "uS"},
                                                    {"Cmem", &Neuron::Cmem, kNano, "nF"},
                                                    {"Vt", &Neuron::Vt, kMilli, "mV"},
                                                    {"Fmin", &Neuron::Fmin, kOne, ""},
                                                    {"Gain", &Neuron::Gain, kPerMilli, "/mV"}};

// The lines of an intrinsic block. slot says which stored field a line sets
// (see intrinsicField); mode is the block mode the name belongs to: 0
// NON-RANDOM, 1 RANDOM, -1 either, -2 the raw names of the fields that the
// mode's own names do not carry.
struct IntrinsicField {
  const char* name;
  int slot;
  int exponent;
  const char* unit;
  int mode;
};
inline constexpr IntrinsicField kIntrinsicFields[] = {
    {"LIC", 0, kNano, "nA", -1},           {"HIC", 4, kNano, "nA", -1},
    {"threshold", 1, kMilli, "mV", 0},     {"base", 2, kMilli, "ms", 0},
    {"multiplier", 3, kOne, "ms/mV", 0},   {"duration", 5, kMilli, "ms", 0},
    {"low-min", 1, kMilli, "ms", 1},       {"low-max", 2, kMilli, "ms", 1},
    {"high-min", 5, kMilli, "ms", 1},      {"high-max", 6, kMilli, "ms", 1},
    {"lowParam1", 1, kMilli, "", -2},      {"lowParam2", 2, kMilli, "", -2},
    {"lowParam3", 3, kOne, "", -2},        {"highParam1", 5, kMilli, "", -2},
    {"highParam2", 6, kMilli, "", -2},     {"timer", 8, kMilli, "ms", -1},
    {"phaseDuration", 9, kMilli, "ms", -1}};
inline constexpr int kInHighSlot = 7;  // the integer field inHigh, a line of its own

// The stored real of a slot of kIntrinsicFields.
inline float& intrinsicField(IntrinsicCurrent& b, int slot) {
  float* targets[] = {&b.LIC,        &b.lowParam1,  &b.lowParam2, &b.lowParam3, &b.HIC,
                      &b.highParam1, &b.highParam2, nullptr,      &b.timer,     &b.phaseDuration};
  return *targets[slot];
}

// Why a block whose isRandom is given cannot take the field, or "". Raw
// names carry the blocks of other modes and the fields a mode leaves unused.
inline std::string intrinsicFieldRefusal(const IntrinsicField& f, int16_t isRandom) {
  const int mode = isRandom == 0 ? 0 : isRandom == 1 ? 1 : 2;
  const bool rawAllowed =
      f.mode == -2 && (mode == 2 || (mode == 0 && f.slot == 6) || (mode == 1 && f.slot == 3));
  if (f.mode >= 0 && f.mode != mode)
    return std::string(f.name) + " is a field of " + (f.mode == 0 ? "non-random" : "random") +
           " blocks";
  if (f.mode == -2 && !rawAllowed)
    return std::string(f.name) + " has a named field in a " +
           (mode == 0 ? "non-random" : "random") + " block";
  return "";
}

// The unit word of the field in a block whose isRandom is given.
inline const char* intrinsicFieldUnit(const IntrinsicField& f, int16_t isRandom) {
  const bool unusualMode = isRandom != 0 && isRandom != 1;
  if (f.mode == -2 && !unusualMode) return f.slot == 3 ? "ms/mV" : "ms";
  return f.unit;
}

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
