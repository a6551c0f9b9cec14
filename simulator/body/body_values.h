// The values passed between body and network within and across ticks.
#pragma once

#include <cstdint>

#include "simulator/body/world.h"
#include "simulator/common/constants.h"

namespace bug {

struct BodyValues {
  double forwardForce[kLegCount];  // per leg, this tick only
  double backwardForce[kLegCount];
  double lateralForce[kLegCount];
  int16_t prevFootDown[kLegCount];  // footDown as the tick began
  float legAngle[kLegCount];        // body angle of each leg, radians
  int16_t antennaContact[kSideCount];
  float contactAngle[kSideCount];  // radians
  int16_t contactHold[kSideCount];
  float heldContactAngle[kSideCount];
  float antennaOdor[kSideCount];
  float mouthOdor;
  int16_t mouthContact;
  float patchRadius[kMaxPatches];  // arena units
};

}  // namespace bug
