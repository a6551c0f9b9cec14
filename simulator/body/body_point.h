// Placing a body point: a point at distance r and body angle phi from the
// centre (x, y) of a bug with heading h lies at
// (x + r cos(phi + h), y + r sin(phi + h)). The angle sum is expanded so that
// the cosine and sine of h, taken once per heading, serve every point.
#pragma once

#include <cmath>

#include "simulator/body/geometry.h"

namespace bug {

struct Point {
  double x;
  double y;
};

inline Direction directionOfHeading(float heading) {
  return {std::cos(double(heading)), std::sin(double(heading))};
}

// The point's offset (r cos(phi + h), r sin(phi + h)) from the centre.
inline Point offsetOf(Direction heading, float distance, Direction part) {
  const double c = part.c * heading.c - part.s * heading.s;  // cos(phi + h)
  const double s = part.s * heading.c + part.c * heading.s;  // sin(phi + h)
  return {distance * c, distance * s};
}

inline Point placeAt(double x, double y, Point offset) {
  return {x + offset.x, y + offset.y};
}

inline Point placePoint(double x, double y, Direction heading, float distance, Direction part) {
  return placeAt(x, y, offsetOf(heading, distance, part));
}

}  // namespace bug
