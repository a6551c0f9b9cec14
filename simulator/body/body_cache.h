// Results of the body's costly library calls, kept with the arguments they
// were computed from: a tick whose arguments are bit for bit those of the
// last call takes the stored result instead of calling again. The functions
// are pure, so the stored result is the one the call would give.
#pragma once

#include "simulator/body/geometry.h"

namespace bug {

struct HeadingCache {
  bool valid = false;
  float heading = 0.0f;
  Direction direction{};
};

struct AngleCache {
  bool valid = false;
  double dy = 0.0;
  double dx = 0.0;
  double angle = 0.0;
};

struct BodyCache {
  HeadingCache heading;    // the direction of the bug's last heading
  AngleCache legAngle[6];  // per leg, the last angle of a planted foot
};

// directionOfHeading(heading).
Direction cachedDirection(HeadingCache& cache, float heading);
// std::atan2(dy, dx).
double cachedAtan2(AngleCache& cache, double dy, double dx);

}  // namespace bug
