// Any bytes either fill the arena without breaking its counts, or are refused
// with the arena unchanged.
#include <algorithm>
#include <cstdlib>

#include "simulator/files/environment_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bug::World world = bug::startWorld();
  bug::GraphSpec graphSpecs[bug::kGraphSlots]{};
  // The encoding serves as a snapshot: a refused input that changed an encoded field shows up as
  // different bytes.
  const std::vector<uint8_t> before = bug::encodeEnvironmentFile(world, graphSpecs);
  bug::ReadResult result = bug::decodeEnvironmentFile({data, size}, world, graphSpecs);
  std::vector<uint8_t> after = bug::encodeEnvironmentFile(world, graphSpecs);
  if (result.status != bug::ReadStatus::ok) {
    if (after != before) std::abort();
    return 0;
  }
  if (world.patchCount < 0 || world.patchCount > bug::kMaxPatches || world.blockCount < 0 ||
      world.blockCount > bug::kMaxBlocks)
    std::abort();
  // An accepted input must encode back to its own leading bytes. Shorter input has too little to
  // compare with, and bytes after the encoding are not looked at.
  if (size >= bug::kEnvironmentFileSize && !std::equal(after.begin(), after.end(), data))
    std::abort();
  return 0;
}
