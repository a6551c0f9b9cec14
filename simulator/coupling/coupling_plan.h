// The neurons that read a body quantity or drive a body input, as the tick
// applies them: taken at linking with their parameters, per sensory function
// and per motor kind, each list in slot order.
#pragma once

#include <cstdint>

#include "simulator/coupling/sensory_motor_names.h"
#include "simulator/network/records.h"

namespace bug {

inline constexpr int kSensoryCodes = 7;  // codes 0..6; other codes give no current

// A neuron's sensory function, its parameters taken at linking.
struct SensoryInput {
  int16_t slot = 0;
  int8_t leg = kNoLeg;  // LEG ANGLE: the leg the name gives
  int8_t side = 0;      // ANTENNA CONTACT: 0 left, 1 right; ODOR: 0, 1 the antennae, 2 the mouth
  float param1 = 0.0f;
  float param2 = 0.0f;
};

struct SensoryList {
  int count = 0;
  SensoryInput inputs[kMaxNeurons]{};
};

// A neuron's motor output, its parameter taken at linking.
struct MotorOutput {
  int16_t slot = 0;
  int8_t leg = kNoLeg;
  float param = 0.0f;
};

struct MotorList {
  int count = 0;
  MotorOutput outputs[kMaxNeurons]{};
};

struct CouplingPlan {
  SensoryList sensory[kSensoryCodes];  // per sensory function code
  MotorList motor[kMotorKinds];        // per body input kind
};

// Takes the lists from the named neurons below the count.
void buildCouplingPlan(const Network& net, CouplingPlan& plan);

}  // namespace bug
