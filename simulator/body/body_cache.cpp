/*
 * Computes the direction and point offsets of a heading, again only when the heading's bits
 * change.
 */
#include "simulator/body/body_cache.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace bug {

HeadingPose poseOfHeading(float heading) {
  const BodyGeometry& g = bodyGeometry;
  HeadingPose pose;
  pose.direction = directionOfHeading(heading);
  for (int i = 0; i < kLegCount; ++i) {
    pose.hip[i] = offsetOf(pose.direction, g.hipDistance[i], g.hipDirection[i]);
  }
  for (int k = 0; k < 2; ++k) {
    pose.antennaTip[k] = offsetOf(pose.direction, g.antennaLength, g.antennaDirection[k]);
    pose.rearTip[k] = offsetOf(pose.direction, g.rearTipDistance, g.rearTipDirection[k]);
  }
  return pose;
}

const HeadingPose& cachedPose(HeadingCache& cache, float heading) {
  // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself.
  if (!cache.valid || std::bit_cast<uint32_t>(cache.heading) != std::bit_cast<uint32_t>(heading)) {
    cache.valid = true;
    cache.heading = heading;
    cache.pose = poseOfHeading(heading);
  }
  // A later call with another heading overwrites this pose, so moveBody copies the old direction
  // first.
  return cache.pose;
}

}  // namespace bug
