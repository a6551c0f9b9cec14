// The body's shape in polar body coordinates (distance r, body angle phi):
// a point lies at (x + r cos(phi + h), y + r sin(phi + h)) for a bug at
// (x, y) with heading h. All values are float32 constants of the program.
#pragma once

#include "simulator/common/constants.h"

namespace bug {

struct PolarPoint {
  float distance;
  float angle;
};

// The cosine and sine of a body angle, in double precision.
struct Direction {
  double c;
  double s;
};

struct BodyGeometry {
  float hipDistance[kLegCount];
  float hipAngle[kLegCount];
  float legLength[kLegCount];
  float forwardLimit[kLegCount];
  float backwardLimit[kLegCount];
  float antennaLength;
  float antennaAngle[kSideCount];
  float rearTipDistance;
  float rearTipAngle[kSideCount];
  float mouthDistance;
  float mouthAngle;
  // Directions of the hips and probe points, so that placing a point at a
  // heading needs only the heading's own cosine and sine.
  Direction hipDirection[kLegCount];
  Direction antennaDirection[kSideCount];
  Direction rearTipDirection[kSideCount];
  Direction mouthDirection;
  // Outline points, index 0 = left (positive a), 1 = right.
  PolarPoint headSide[kSideCount];
  PolarPoint headRear;
  PolarPoint bodyFront[kSideCount];
  PolarPoint bodyWaist[kSideCount];
  PolarPoint bodyRear[kSideCount];
  PolarPoint antennaBase[kSideCount];
  PolarPoint rearTipBase[kSideCount];
};

// The body's shape, computed once from the integer offsets.
extern const BodyGeometry bodyGeometry;

}  // namespace bug
