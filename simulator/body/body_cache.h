// Results of the body's costly computations, kept with the arguments they
// were computed from: a tick whose arguments are bit for bit those of the
// last computation takes the stored result instead of computing it again.
// The computations are pure, so the stored result is the one they would give.
#pragma once

#include "simulator/body/body_point.h"
#include "simulator/body/geometry.h"

namespace bug {

// The direction of one heading and the offsets from the bug's centre of the
// points placed at it, each exactly placePoint's distance * cos(phi + h) and
// distance * sin(phi + h).
struct HeadingPose {
  Direction direction;
  Point hip[6];
  Point antennaTip[2];
  Point rearTip[2];
};

struct HeadingCache {
  bool valid = false;
  float heading = 0.0f;
  HeadingPose pose{};
};

struct AngleCache {
  bool valid = false;
  double dy = 0.0;
  double dx = 0.0;
  double angle = 0.0;
};

struct BodyCache {
  HeadingCache heading;    // the pose at the bug's last heading
  AngleCache legAngle[6];  // per leg, the last angle of a planted foot
};

// The pose at a heading, computed afresh.
HeadingPose poseOfHeading(float heading);
// poseOfHeading(heading).
const HeadingPose& cachedPose(HeadingCache& cache, float heading);
// std::atan2(dy, dx).
double cachedAtan2(AngleCache& cache, double dy, double dx);

}  // namespace bug
