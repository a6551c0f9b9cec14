// The body's shape in polar body coordinates (distance r, body angle phi):
// a point lies at (x + r cos(phi + h), y + r sin(phi + h)) for a bug at
// (x, y) with heading h. All values are float32 constants of the program.
#pragma once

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
  float hipDistance[6];
  float hipAngle[6];
  float legLength[6];
  float forwardLimit[6];
  float backwardLimit[6];
  float antennaLength;
  float antennaAngle[2];
  float rearTipDistance;
  float rearTipAngle[2];
  float mouthDistance;
  float mouthAngle;
  // Directions of the hips and probe points, so that placing a point at a
  // heading needs only the heading's own cosine and sine.
  Direction hipDirection[6];
  Direction antennaDirection[2];
  Direction rearTipDirection[2];
  Direction mouthDirection;
  // Outline points, index 0 = left (positive a), 1 = right.
  PolarPoint headSide[2];
  PolarPoint headRear;
  PolarPoint bodyFront[2];
  PolarPoint bodyWaist[2];
  PolarPoint bodyRear[2];
  PolarPoint antennaBase[2];
  PolarPoint rearTipBase[2];
};

// The body's shape, computed once from the integer offsets.
extern const BodyGeometry bodyGeometry;

}  // namespace bug
