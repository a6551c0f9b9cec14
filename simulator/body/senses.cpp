#include "simulator/body/senses.h"

#include <cmath>

#include "simulator/body/body_point.h"
#include "simulator/body/geometry.h"
#include "simulator/network/truncate.h"

namespace bug {
namespace {

int patchesInUse(const World& world) {
  return world.patchCount < 0 ? 0
                              : (world.patchCount > kMaxPatches ? kMaxPatches : world.patchCount);
}

// Squared distance from an integer point to a patch centre. A point exactly on
// the centre counts as one unit away, the nearest any other integer point
// comes, so its odor stays finite.
double squaredDistance(int px, int py, const FoodPatch& patch) {
  double dx = px - patch.x;
  double dy = py - patch.y;
  double d2 = dx * dx + dy * dy;
  return d2 > 0 ? d2 : 1.0;
}

struct MouthOdor {
  int feedingPatch = 0;
  double distance[kMaxPatches] = {};
};

// Places the mouth point and sums the odors; antennaFactor is 0.75 within a
// run and 1 at its start.
MouthOdor measureOdor(Simulation& sim, Direction heading, double antennaFactor) {
  World& world = sim.world;
  BugState& bug = world.bug;
  BodyValues& body = sim.body;
  body.mouthOdor = 0.0f;
  body.antennaOdor[0] = 0.0f;
  body.antennaOdor[1] = 0.0f;
  const Point mouthPoint =
      placePoint(bug.x, bug.y, heading, bodyGeometry.mouthDistance, bodyGeometry.mouthDirection);
  bug.mouthX = truncateToInt16(mouthPoint.x);
  bug.mouthY = truncateToInt16(mouthPoint.y);

  MouthOdor mouth;
  double bestShare = 0.0;
  const int count = patchesInUse(world);
  for (int i = 0; i < count; ++i) {
    const FoodPatch& patch = world.foodPatches[i];
    for (int k = 0; k < 2; ++k) {
      double d2 = squaredDistance(bug.antennaTipX[k], bug.antennaTipY[k], patch);
      body.antennaOdor[k] =
          static_cast<float>(body.antennaOdor[k] + patch.size * antennaFactor / d2);
    }
    int dx = bug.mouthX - patch.x;
    int dy = bug.mouthY - patch.y;
    double d2 = double(dx) * dx + double(dy) * dy;
    mouth.distance[i] = std::sqrt(d2);
    double share = patch.size / (d2 > 0 ? d2 : 1.0);
    body.mouthOdor = static_cast<float>(body.mouthOdor + share);
    if (share > bestShare) {
      bestShare = share;
      mouth.feedingPatch = i;
    }
  }
  return mouth;
}

}  // namespace

float patchRadiusFor(int16_t size) {
  return size > 0 ? static_cast<float>(std::sqrt(size / 3.14159)) : 0.0f;
}

bool spendEnergy(Simulation& sim) {
  sim.world.energy -= kEnergyPerTick;
  return sim.world.energy <= 0.0f;
}

void updateSenses(Simulation& sim, Direction heading) {
  World& world = sim.world;
  BodyValues& body = sim.body;
  MouthOdor mouth = measureOdor(sim, heading, 0.75);

  if (world.drawnBug.mouthState != 0 && world.bug.mouthState == 0) {
    const int interval = 2 * sim.settings.displayInterval;
    const int bite = interval > 0 ? 25 / interval : 0;
    world.energy += bite;
    FoodPatch& patch = world.foodPatches[mouth.feedingPatch];
    // The size stops at the lower end of its 16-bit range rather than wrap
    // round to a full patch.
    patch.size =
        static_cast<int16_t>(patch.size - bite < INT16_MIN ? INT16_MIN : patch.size - bite);
    body.patchRadius[mouth.feedingPatch] = patchRadiusFor(patch.size);
  }

  body.mouthContact = 0;
  const int count = patchesInUse(world);
  for (int i = 0; i < count; ++i) {
    if (2.0 * body.patchRadius[i] >= mouth.distance[i]) {
      body.mouthContact = 1;
      break;
    }
  }
}

void prepareSensesForRun(Simulation& sim) {
  World& world = sim.world;
  BodyValues& body = sim.body;
  measureOdor(sim, directionOfHeading(world.bug.heading), 1.0);
  const int count = patchesInUse(world);
  for (int i = 0; i < count; ++i) {
    body.patchRadius[i] = patchRadiusFor(world.foodPatches[i].size);
    world.drawnPatchRadius[i] = body.patchRadius[i];
  }
  world.bug.mouthState = 0;
  body.mouthContact = 0;
}

}  // namespace bug
