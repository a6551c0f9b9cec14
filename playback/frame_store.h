// The frames held in memory: blocks of 200 recording frames, as many as
// memory allows up to 29, filled from the file one group at a time. Frames
// are kept as the file's 86-byte records and decoded when shown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "simulator/files/recording_file.h"

namespace playback {

inline constexpr int kFramesPerBlock = 200;
inline constexpr int kBlockBytes = kFramesPerBlock * bug::kRecordingFrameSize;
// Blocks tried at start; the last one allocated is given back.
inline constexpr int kAllocatedBlocks = 30;
inline constexpr int kMaxStoreBlocks = kAllocatedBlocks - 1;

struct FrameStore {
  std::unique_ptr<uint8_t[]> blocks[kMaxStoreBlocks];
  int16_t storeBlockCount = 0;
  int16_t filledBlocks = 0;  // blocks that received a frame in the latest load
  int16_t framesRead = 0;    // frames read into the latest block of the latest load
  int16_t blockFrames[kMaxStoreBlocks] = {};  // frames held by each filled block
};

// Allocates zero-filled blocks one after the other, at most maxBlocks (and
// never more than kAllocatedBlocks), and gives the last one back. False when
// fewer than 2 could be allocated; the store is then empty.
bool allocateFrameStore(FrameStore& store, int maxBlocks = kAllocatedBlocks);

// Reads up to 200 frames into each block from block 0 on, going on while
// blocks remain and the latest read delivered 200 frames; an incomplete
// frame at the end of the file is ignored. Returns the frames loaded.
int loadFrameGroup(FrameStore& store, std::FILE* file);

bug::RecordingFrame storedFrame(const FrameStore& store, int block, int index);

}  // namespace playback
