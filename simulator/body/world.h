// The arena, the bug's state record and its energy.
#pragma once

#include <cstdint>

#include "simulator/common/constants.h"

namespace bug {

inline constexpr int kMaxPatches = 3;
inline constexpr int kMaxBlocks = 9;
inline constexpr int kArenaRight = 956;   // wall at x = 956
inline constexpr int kArenaBottom = 902;  // wall at y = 902
inline constexpr int kBlockWidth = 200;
inline constexpr int kBlockHeight = 100;

struct FoodPatch {
  int16_t x;  // arena units, patch centre
  int16_t y;
  int16_t size;  // amount of food
};

struct Block {
  int16_t x;  // arena units, left edge
  int16_t y;  // top edge
};

struct BugState {
  float x;  // arena units
  float y;
  float heading;  // radians, [0, 2pi); faces (-sin h, cos h)
  int16_t footDown[kLegCount];
  float footX[kLegCount];
  float footY[kLegCount];
  int16_t antennaTipX[kSideCount];
  int16_t antennaTipY[kSideCount];
  int16_t rearTipX[kSideCount];
  int16_t rearTipY[kSideCount];
  int16_t mouthX;
  int16_t mouthY;
  int16_t mouthState;
};

struct World {
  BugState bug{};
  BugState drawnBug{};  // the bug as of the last redraw step; feeding reads its mouth state
  float energy = 999.0f;
  FoodPatch foodPatches[kMaxPatches]{};
  int16_t patchCount = 0;
  Block blocks[kMaxBlocks]{};
  int16_t blockCount = 0;
};

inline World startWorld() {
  World world;
  world.bug.x = 500.0f;
  world.bug.y = 500.0f;
  return world;
}

}  // namespace bug
