#include "simulator/body/senses.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "simulator/body/body_point.h"
#include "simulator/body/geometry.h"
#include "simulator/common/constants.h"
#include "simulator/common/conversions.h"

namespace bug {
namespace {

// Squared distance from an integer point to a patch centre. A point exactly on
// the centre counts as one unit away, the nearest any other integer point
// comes, so its odor stays finite.
double squaredDistance(int px, int py, const FoodPatch& patch) {
  double dx = px - patch.x;
  double dy = py - patch.y;
  double d2 = dx * dx + dy * dy;
  return d2 > 0 ? d2 : 1.0;
}

OdorSums odorSums(const OdorInputs& in) {
  const double factor = std::bit_cast<double>(in.antennaFactorBits);
  OdorSums sums;
  double bestShare = 0.0;
  for (int i = 0; i < in.patchCount; ++i) {
    const FoodPatch& patch = in.patches[i];
    for (int k = 0; k < 2; ++k) {
      double d2 = squaredDistance(in.antennaTipX[k], in.antennaTipY[k], patch);
      sums.antennaOdor[k] = static_cast<float>(sums.antennaOdor[k] + patch.size * factor / d2);
    }
    int dx = in.mouthX - patch.x;
    int dy = in.mouthY - patch.y;
    double d2 = double(dx) * dx + double(dy) * dy;
    sums.mouthDistance[i] = std::sqrt(d2);
    double share = patch.size / (d2 > 0 ? d2 : 1.0);
    sums.mouthOdor = static_cast<float>(sums.mouthOdor + share);
    if (share > bestShare) {
      bestShare = share;
      sums.feedingPatch = i;
    }
  }
  return sums;
}

// The sums change only when a probe point crosses into another integer
// position or a patch changes, so most ticks take the last ones.
const OdorSums& cachedOdorSums(OdorCache& cache, const OdorInputs& in) {
  if (!cache.valid || std::memcmp(&cache.inputs, &in, sizeof in) != 0) {
    cache.valid = true;
    cache.inputs = in;
    cache.sums = odorSums(in);
  }
  return cache.sums;
}

// Places the mouth point and sums the odors; antennaFactor is 0.75 within a
// run and 1 at its start.
const OdorSums& measureOdor(World& world, BodyValues& body, OdorCache& cache, Direction heading,
                            double antennaFactor) {
  BugState& bug = world.bug;
  const Point mouthPoint =
      placePoint(bug.x, bug.y, heading, bodyGeometry.mouthDistance, bodyGeometry.mouthDirection);
  bug.mouthX = truncateToInt16(mouthPoint.x);
  bug.mouthY = truncateToInt16(mouthPoint.y);

  OdorInputs in;
  in.antennaFactorBits = std::bit_cast<uint64_t>(antennaFactor);
  for (int k = 0; k < 2; ++k) {
    in.antennaTipX[k] = bug.antennaTipX[k];
    in.antennaTipY[k] = bug.antennaTipY[k];
  }
  in.mouthX = bug.mouthX;
  in.mouthY = bug.mouthY;
  in.patchCount = static_cast<int16_t>(countInUse(world.patchCount, kMaxPatches));
  std::copy(std::begin(world.foodPatches), std::end(world.foodPatches), in.patches);

  const OdorSums& sums = cachedOdorSums(cache, in);
  body.antennaOdor[0] = sums.antennaOdor[0];
  body.antennaOdor[1] = sums.antennaOdor[1];
  body.mouthOdor = sums.mouthOdor;
  return sums;
}

}  // namespace

float patchRadiusFor(int16_t size) {
  return size > 0 ? static_cast<float>(std::sqrt(size / kPi)) : 0.0f;
}

bool spendEnergy(World& world) {
  world.energy -= kEnergyPerTick;
  return world.energy <= 0.0f;
}

void updateSenses(World& world, BodyValues& body, BodyCache& cache, Direction heading,
                  int16_t displayInterval) {
  const OdorSums& odor = measureOdor(world, body, cache.odor, heading, 0.75);
  const int feedingPatch = odor.feedingPatch;

  // On purpose: "Feeding follows the redraw" (docs/behaviour-on-purpose.md).
  if (world.drawnBug.mouthState != 0 && world.bug.mouthState == 0) {
    const int interval = 2 * displayInterval;
    const int bite = interval > 0 ? 25 / interval : 0;
    world.energy += bite;
    FoodPatch& patch = world.foodPatches[feedingPatch];
    // The size stops at the lower end of its 16-bit range rather than wrap
    // round to a full patch.
    patch.size =
        static_cast<int16_t>(patch.size - bite < INT16_MIN ? INT16_MIN : patch.size - bite);
    body.patchRadius[feedingPatch] = patchRadiusFor(patch.size);
  }

  body.mouthContact = 0;
  const int count = countInUse(world.patchCount, kMaxPatches);
  for (int i = 0; i < count; ++i) {
    if (2.0 * body.patchRadius[i] >= odor.mouthDistance[i]) {
      body.mouthContact = 1;
      break;
    }
  }
}

void prepareSensesForRun(World& world, BodyValues& body, BodyCache& cache) {
  // On purpose: "The first tick of a run" (docs/behaviour-on-purpose.md).
  measureOdor(world, body, cache.odor, directionOfHeading(world.bug.heading), 1.0);
  const int count = countInUse(world.patchCount, kMaxPatches);
  for (int i = 0; i < count; ++i) body.patchRadius[i] = patchRadiusFor(world.foodPatches[i].size);
  world.bug.mouthState = 0;
  body.mouthContact = 0;
}

}  // namespace bug
