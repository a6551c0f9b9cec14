// The recording file: a 125-byte header (magic, version, the arena as drawn,
// the five plot slots) and then 86-byte frames, one per arena redraw. All
// geometry is in screen pixels relative to the arena viewport. Little-endian,
// packed; records are encoded field by field.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "simulator/common/constants.h"

namespace bug {

inline constexpr int16_t kRecordingMagic = 0x6F55;
inline constexpr int16_t kRecordingVersion = 1;
inline constexpr int kRecordingWorldSize = 56;
inline constexpr int kRecordedGraphSize = 13;
inline constexpr int kRecordingHeaderSize = 4 + kRecordingWorldSize + 5 * kRecordedGraphSize;
inline constexpr int kRecordingFrameSize = 86;
inline constexpr int kFramesPerGroup = 10;

struct RecordingWorld {
  int16_t radius[3];  // 0: no patch
  int16_t centreX[3];
  int16_t centreY[3];
  int16_t blockTotal;
  int16_t blockLeft[9];
  int16_t blockTop[9];
};

struct RecordedGraph {
  int16_t kind;
  char neuronName[7];
  int16_t variable;
  int16_t scale;
};

// A screen offset from the frame's reference point (the mouth point).
struct ByteOffset {
  int8_t dx;
  int8_t dy;
};

// One arena redraw. Index 0 of a pair is the left side; legs are 0..5.
struct RecordingFrame {
  char iextName[7];  // empty: Iext unchanged since the previous frame
  int16_t iextTenths;
  int16_t energyShown;
  int8_t plotColumn;
  int8_t rowsFirst[5];
  int8_t rowsSecond[5];
  uint8_t footFlags;  // bit i: foot of leg i down
  uint8_t drawFlags;  // bit 0: mouth on; bit j+4 / j+1: patch j redrawn (radius / contact)
  int16_t refX;
  int16_t refY;
  ByteOffset head[3];     // left side, rear, right side
  ByteOffset outline[6];  // in drawing order
  ByteOffset foot[kLegCount];
  ByteOffset hip[kLegCount];
  ByteOffset antennaTip[2];
  ByteOffset antennaBase[2];
  ByteOffset rearTip[2];
  ByteOffset rearBase[2];
};

std::array<uint8_t, kRecordingWorldSize> encodeRecordingWorld(const RecordingWorld& world);
std::array<uint8_t, kRecordedGraphSize> encodeRecordedGraph(const RecordedGraph& graph);
std::array<uint8_t, kRecordingFrameSize> encodeRecordingFrame(const RecordingFrame& frame);
RecordingWorld decodeRecordingWorld(std::span<const uint8_t, kRecordingWorldSize> bytes);
RecordedGraph decodeRecordedGraph(std::span<const uint8_t, kRecordedGraphSize> bytes);
RecordingFrame decodeRecordingFrame(std::span<const uint8_t, kRecordingFrameSize> bytes);

}  // namespace bug
