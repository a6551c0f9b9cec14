// The network records and their fixed tables. Links between records are held
// as record indices, kNoLink for none; the neuron file stores them as byte
// offsets plus 1 (see neuron_file.h).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bug {

inline constexpr int16_t kNoLink = -1;
inline constexpr int kMaxNeurons = 200;
inline constexpr int kMaxIntrinsics = 50;
inline constexpr int kMaxConnections = 400;
inline constexpr int kNameSize = 7;  // at most 6 characters and the terminator

// Sensory function codes.
inline constexpr int16_t kSensoryNone = 0;
inline constexpr int16_t kLegAngleForward = 1;
inline constexpr int16_t kLegAngleBackward = 2;
inline constexpr int16_t kAntennaContact = 3;
inline constexpr int16_t kOdorStrength = 4;
inline constexpr int16_t kEnergyCapacity = 5;
inline constexpr int16_t kMouthContact = 6;

// Motor types and subtypes.
inline constexpr int16_t kMotorNone = 0;
inline constexpr int16_t kMotorForce = 1;
inline constexpr int16_t kMotorState = 2;
inline constexpr int16_t kForceForward = 0;
inline constexpr int16_t kForceBackward = 1;
inline constexpr int16_t kForceLateral = 2;
inline constexpr int16_t kStateFoot = 0;
inline constexpr int16_t kStateMouth = 1;

// Connection types.
inline constexpr int16_t kDirect = 0;
inline constexpr int16_t kGated = 1;
inline constexpr int16_t kModulated = 2;

struct Neuron {
  char name[kNameSize];  // empty (first byte 0) marks an unused slot
  float Gmem;            // S
  float Cmem;            // F
  float Vt;              // V
  float Fmin;            // fraction of the maximum frequency 1
  float Gain;            // 1/V
  int16_t intrinsic;     // index into intrinsics, kNoLink = OFF
  int16_t sensoryFunction;
  float sensoryParam1;  // A
  float sensoryParam2;  // A
  int16_t motorType;
  int16_t motorSubtype;
  float motorParam;
  int16_t connections;  // first incoming connection, kNoLink = none
};

struct IntrinsicCurrent {
  int16_t isRandom;
  float LIC;         // A
  float lowParam1;   // NON-RANDOM: threshold V; RANDOM: min low duration s
  float lowParam2;   // NON-RANDOM: base duration s; RANDOM: max low duration s
  float lowParam3;   // NON-RANDOM: multiplier s/V
  float HIC;         // A
  float highParam1;  // NON-RANDOM: high duration s; RANDOM: min high duration s
  float highParam2;  // RANDOM: max high duration s
  int16_t inHigh;
  float timer;          // s
  float phaseDuration;  // s, may be +infinity
};

struct Connection {
  char senderName[kNameSize];
  int16_t senderIndex;
  float current;  // A per unit of the sender's frequency
  int16_t type;
  char compoundName[kNameSize];
  int16_t compoundIndex;
  float compoundCurrent;  // A per unit of the compound neuron's frequency
  int16_t state;
  int16_t next;  // kNoLink = last
};

// One slot's run-time state as a value.
struct NeuronState {
  double V;
  double Vprev;
  double F;
  double Fprev;
  double I;
};

// The run-time state of every slot, one array per quantity, so that the
// update walks each quantity as a vector.
struct NeuronStates {
  alignas(64) double V[kMaxNeurons];      // V
  alignas(64) double Vprev[kMaxNeurons];  // V, of the previous tick
  alignas(64) double F[kMaxNeurons];      // fraction of the maximum frequency
  alignas(64) double Fprev[kMaxNeurons];  // of the previous tick
  alignas(64) double I[kMaxNeurons];      // A, the total input current
};

// The network tables. Records are only ever appended; a neuron slot with an
// empty name is unused.
struct Network {
  std::array<Neuron, kMaxNeurons> neurons{};
  NeuronStates states{};
  std::array<IntrinsicCurrent, kMaxIntrinsics> intrinsics{};
  std::array<Connection, kMaxConnections> connectionPool{};
  int16_t neuronCount = 0;
  int16_t intrinsicCount = 0;
  int16_t connectionCount = 0;
};

// A stored name as text: at most kNameSize bytes, up to the terminator.
inline std::string_view nameView(const char (&name)[kNameSize]) {
  return std::string_view(name, strnlen(name, kNameSize));
}
inline std::string nameText(const char (&name)[kNameSize]) {
  return std::string(nameView(name));
}

inline NeuronState neuronState(const Network& net, int slot) {
  const NeuronStates& s = net.states;
  return {s.V[slot], s.Vprev[slot], s.F[slot], s.Fprev[slot], s.I[slot]};
}

inline void setNeuronState(Network& net, int slot, const NeuronState& state) {
  NeuronStates& s = net.states;
  s.V[slot] = state.V;
  s.Vprev[slot] = state.Vprev;
  s.F[slot] = state.F;
  s.Fprev[slot] = state.Fprev;
  s.I[slot] = state.I;
}

}  // namespace bug
