#include "simulator/body/geometry.h"

#include <cmath>

#include "simulator/common/constants.h"

namespace bug {
namespace {

struct Offset {
  int a;  // toward the left side
  int f;  // forward
};

float distanceOf(Offset o) {
  return static_cast<float>(std::sqrt(double(o.a * o.a + o.f * o.f)));
}

// The arc tangent of the offset, except on the body's axes: there the angle is
// the system's pi, 3.14159 (or its half), as the leg limits are, so that
// the on-axis points carry the same float32 value as every other angle that
// the program derives from that constant.
// On purpose: "Headings in whole degrees, angles in float32" (docs/behaviour-on-purpose.md).
float angleOf(Offset o) {
  if (o.a == 0 && o.f > 0) return static_cast<float>(kHalfPi);
  if (o.f == 0 && o.a < 0) return static_cast<float>(kPi);
  return static_cast<float>(std::atan2(double(o.f), double(o.a)));
}

PolarPoint polarOf(Offset o) {
  return {distanceOf(o), angleOf(o)};
}

Direction directionOf(float angle) {
  return {std::cos(double(angle)), std::sin(double(angle))};
}

BodyGeometry computeBodyGeometry() {
  BodyGeometry g{};
  const Offset hips[kLegCount] = {{8, 15}, {12, 0}, {9, -23}, {-8, 15}, {-12, 0}, {-9, -23}};
  const float legLengths[kLegCount] = {17, 15, 17, 17, 15, 17};
  const double forwardFractions[kLegCount] = {1.0 / 5, 1.0 / 12,  1.0 / 12,
                                              0.8,     11.0 / 12, 11.0 / 12};
  const double backwardFractions[kLegCount] = {0, -1.0 / 12, -1.0 / 8, 1, 13.0 / 12, 9.0 / 8};
  for (int i = 0; i < kLegCount; ++i) {
    g.hipDistance[i] = distanceOf(hips[i]);
    g.hipAngle[i] = angleOf(hips[i]);
    g.legLength[i] = legLengths[i];
    g.forwardLimit[i] = static_cast<float>(kPi * forwardFractions[i]);
    g.backwardLimit[i] = static_cast<float>(kPi * backwardFractions[i]);
  }
  // The hind-right hip joins the other right hips in [0, 2 pi).
  g.hipAngle[5] = static_cast<float>(std::atan2(-23.0, -9.0) + kTwoPi);

  g.antennaLength = distanceOf({30, 65});
  g.antennaAngle[0] = angleOf({30, 65});
  g.antennaAngle[1] = angleOf({-30, 65});
  g.rearTipDistance = distanceOf({8, -34});
  g.rearTipAngle[0] = angleOf({8, -34});
  g.rearTipAngle[1] = angleOf({-8, -34});
  g.mouthDistance = distanceOf({0, 29});
  g.mouthAngle = angleOf({0, 29});

  for (int i = 0; i < kLegCount; ++i) g.hipDirection[i] = directionOf(g.hipAngle[i]);
  for (int k = 0; k < 2; ++k) {
    g.antennaDirection[k] = directionOf(g.antennaAngle[k]);
    g.rearTipDirection[k] = directionOf(g.rearTipAngle[k]);
  }
  g.mouthDirection = directionOf(g.mouthAngle);

  g.headSide[0] = polarOf({11, 22});
  g.headSide[1] = polarOf({-11, 22});
  g.headRear = polarOf({0, 14});
  g.bodyFront[0] = polarOf({6, 18});
  g.bodyFront[1] = polarOf({-6, 18});
  g.bodyWaist[0] = polarOf({12, 0});
  g.bodyWaist[1] = polarOf({-12, 0});
  g.bodyRear[0] = polarOf({6, -30});
  g.bodyRear[1] = polarOf({-6, -30});
  g.antennaBase[0] = polarOf({6, 26});
  g.antennaBase[1] = polarOf({-6, 26});
  g.rearTipBase[0] = polarOf({2, -30});
  g.rearTipBase[1] = polarOf({-2, -30});
  return g;
}

}  // namespace

const BodyGeometry bodyGeometry = computeBodyGeometry();

}  // namespace bug
