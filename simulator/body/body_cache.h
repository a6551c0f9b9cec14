// Results of the body's costly computations, kept with the arguments they
// were computed from: a tick whose arguments are bit for bit those of the
// last computation takes the stored result instead of computing it again.
// The computations are pure, so the stored result is the one they would give.
// The legs' angles also serve as the starting points of the next tick's
// estimates (see planted_leg_angle.h and lifted_foot.h).
#pragma once

#include <cstdint>
#include <type_traits>

#include "simulator/body/body_point.h"
#include "simulator/body/geometry.h"
#include "simulator/body/world.h"

namespace bug {

// The direction of one heading and the offsets from the bug's centre of the
// points placed at it, each exactly placePoint's distance * cos(phi + h) and
// distance * sin(phi + h).
struct HeadingPose {
  Direction direction;
  Point hip[kLegCount];
  Point antennaTip[kSideCount];
  Point rearTip[kSideCount];
};

struct HeadingCache {
  bool valid = false;
  float heading = 0.0f;
  HeadingPose pose{};
};

// A planted foot's last offset (dx, dy) from its hip and its angle: the
// library's std::atan2(dy, dx) itself when exact, else an estimate known to
// lie within bound of the true arc tangent (see planted_leg_angle.h).
struct AngleCache {
  bool valid = false;
  bool exact = false;
  double dy = 0.0;
  double dx = 0.0;
  double angle = 0.0;
  double bound = 0.0;
};

// A lifted leg's last angle with its cosine and sine: the library's own
// results when exact, else estimates each known to lie within bound of the
// true value (see lifted_foot.h).
struct FootCache {
  bool valid = false;
  bool exact = false;
  double angle = 0.0;
  double c = 0.0;
  double s = 0.0;
  double bound = 0.0;
};

// Everything the odor sums depend on: the integer probe points, the patches
// (all of them, so that the whole record compares bytewise) and the antenna
// factor.
struct OdorInputs {
  uint64_t antennaFactorBits = 0;  // the double's bits
  int16_t antennaTipX[kSideCount] = {};
  int16_t antennaTipY[kSideCount] = {};
  int16_t mouthX = 0;
  int16_t mouthY = 0;
  int16_t patchCount = 0;  // patches in use
  FoodPatch patches[kMaxPatches] = {};
};
static_assert(std::has_unique_object_representations_v<OdorInputs>);

// The odor at the antenna tips and the mouth, the patch whose share of the
// mouth odor is the largest and the mouth's distance to each patch.
struct OdorSums {
  float antennaOdor[kSideCount] = {};
  float mouthOdor = 0.0f;
  int feedingPatch = 0;
  double mouthDistance[kMaxPatches] = {};
};

struct OdorCache {
  bool valid = false;
  OdorInputs inputs;
  OdorSums sums;
};

struct BodyCache {
  HeadingCache heading;             // the pose at the bug's last heading
  AngleCache legAngle[kLegCount];   // per leg, the last angle of a planted foot
  FootCache liftedFoot[kLegCount];  // per leg, the last angle of a lifted foot
  OdorCache odor;                   // the last odor sums
};

// The pose at a heading, computed afresh.
HeadingPose poseOfHeading(float heading);
// poseOfHeading(heading).
const HeadingPose& cachedPose(HeadingCache& cache, float heading);

}  // namespace bug
