// The values passed between body and network within and across ticks.
#pragma once

#include <cstdint>

namespace bug {

struct BodyValues {
  double forwardForce[6];  // per leg, this tick only
  double backwardForce[6];
  double lateralForce[6];
  int16_t prevFootDown[6];  // footDown as the tick began
  float legAngle[6];        // body angle of each leg, radians
  int16_t antennaContact[2];
  float contactAngle[2];  // radians
  int16_t contactHold[2];
  float heldContactAngle[2];
  float antennaOdor[2];
  float mouthOdor;
  int16_t mouthContact;
  float patchRadius[3];  // arena units
};

}  // namespace bug
