// The plot slots and the run settings that outlive a run.
#pragma once

#include <cstdint>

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
  char neuronName[7];
  int16_t neuronIndex;
  int16_t variable;
  int16_t scale;
};

struct RunSettings {
  GraphSpec graphSpecs[kGraphSlots]{};
  int16_t displayInterval = 2;
  int16_t iextSlot = -1;
  float Iext = 0.0f;  // nA
  int16_t iextNeuron = 0;
  int16_t neuronListShown = 0;
  int16_t recordingNumber = 0;
  float arenaYScale = 0.729927f;
  int16_t pace = 3;  // continuous-run pace level, 3 = real time (run/pace.h)
};

}  // namespace bug
