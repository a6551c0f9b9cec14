/*
 * Keeps encoded recording frames in equal blocks, refilled from the file's current position one
 * group at a time. Allocation comes first, then loading; storedFrame decodes a record on demand,
 * and its block and index must lie within filledBlocks and blockFrames.
 */
#include "playback/frame_store.h"

#include <algorithm>
#include <new>
#include <span>

namespace playback {

bool allocateFrameStore(FrameStore& store, int maxBlocks) {
  const int limit = std::min(maxBlocks, kAllocatedBlocks);
  // A block enters the store only once the next is allocated. The last stays in spare and is freed
  // on return, leaving that memory free: five allocated give four stored.
  std::unique_ptr<uint8_t[]> spare;
  int allocated = 0;
  while (allocated < limit) {
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kBlockBytes]());
    if (!block) break;
    if (spare) store.blocks[allocated - 1] = std::move(spare);
    spare = std::move(block);
    ++allocated;
  }
  if (allocated < 2) {
    for (auto& block : store.blocks) block.reset();
    store.storeBlockCount = 0;
    return false;
  }
  store.storeBlockCount = static_cast<int16_t>(allocated - 1);
  return true;
}

int loadFrameGroup(FrameStore& store, std::FILE* file) {
  store.filledBlocks = 0;
  store.framesRead = 0;
  int total = 0;
  for (int b = 0; b < store.storeBlockCount; ++b) {
    const size_t read =
        std::fread(store.blocks[b].get(), bug::kRecordingFrameSize, kFramesPerBlock, file);
    // Holds the last read's count alone, 0 when the file ended exactly at the previous block's
    // end.
    store.framesRead = static_cast<int16_t>(read);
    if (read > 0) {
      store.blockFrames[b] = static_cast<int16_t>(read);
      store.filledBlocks = static_cast<int16_t>(b + 1);
      total += static_cast<int>(read);
    }
    if (read < static_cast<size_t>(kFramesPerBlock)) break;
  }
  return total;
}

bug::RecordingFrame storedFrame(const FrameStore& store, int block, int index) {
  const uint8_t* record = store.blocks[block].get() + index * bug::kRecordingFrameSize;
  return bug::decodeRecordingFrame(
      std::span<const uint8_t, bug::kRecordingFrameSize>(record, bug::kRecordingFrameSize));
}

}  // namespace playback
