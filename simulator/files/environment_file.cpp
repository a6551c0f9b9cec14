/*
 * Converts the world and the plot slots to and from a fixed binary layout, and moves that layout
 * to and from disk. Encoding and decoding go through the fields in the same order, so a change to
 * one must be made in the other and in the offsets below. Decoding checks the counts and names in
 * place first, then reads the fields from the start. The file functions add disk access around
 * these two.
 */
#include "simulator/files/environment_file.h"

#include <algorithm>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/binary_io.h"
#include "platform/input_file.h"

namespace bug {
namespace {

using platform::ByteReader;
using platform::ByteWriter;

// The offsets follow from the field order: three 4-byte floats end at 12; the patch count and 3
// patches of three 2-byte values end at 12 + 2 + 18 = 32; the block count and 9 blocks of two
// values end at 32 + 2 + 36 = 70. A graph spec is four 2-byte values and a 7-byte name, 15 bytes.
constexpr size_t kPatchCountOffset = 12;
constexpr size_t kBlockCountOffset = 32;
constexpr size_t kGraphSpecsOffset = 70;
constexpr size_t kGraphSpecSize = 15;

// A count is checked only when the file's bytes reach it.
bool countInRange(std::span<const uint8_t> bytes, size_t offset, int limit, const char* what,
                  std::string& message) {
  ByteReader in{bytes, offset};
  int16_t count;
  if (!getInt16(in, count)) return true;
  if (count >= 0 && count <= limit) return true;
  message = std::string("Damaged environment file: ") + std::to_string(count) + " " + what +
            " (0 to " + std::to_string(limit) + " allowed)";
  return false;
}

// Graph neuron names are used as strings by the run; one without a terminator
// is refused like a bad count.
bool graphNamesTerminated(std::span<const uint8_t> bytes, std::string& message) {
  for (int slot = 0; slot < kGraphSlots; ++slot) {
    // The name follows the 2-byte kind, so slot 1 has its name at 70 + 15 + 2 = 87.
    size_t at = kGraphSpecsOffset + slot * kGraphSpecSize + 2;
    // A name that the file cuts off ends the check, since the later slots lie even further on.
    if (at + kNameSize > bytes.size()) return true;
    if (std::memchr(bytes.data() + at, 0, kNameSize) == nullptr) {
      message = "Damaged environment file: the neuron name of graph #" + std::to_string(slot + 1) +
                " is over 6 characters";
      return false;
    }
  }
  return true;
}

void getGraphSpec(ByteReader& in, GraphSpec& graphSlot) {
  getInt16(in, graphSlot.kind);
  getBytes(in, graphSlot.neuronName, kNameSize);
  getInt16(in, graphSlot.neuronIndex);
  getInt16(in, graphSlot.variable);
  getInt16(in, graphSlot.scale);
}

}  // namespace

std::vector<uint8_t> encodeEnvironmentFile(const World& world,
                                           const GraphSpec (&graphSpecs)[kGraphSlots]) {
  ByteWriter out;
  putFloat32(out, world.bug.x);
  putFloat32(out, world.bug.y);
  putFloat32(out, world.bug.heading);
  putInt16(out, world.patchCount);
  // Whole arrays are written column by column, whatever the counts say, which keeps the block
  // count and graph specs at their fixed offsets.
  for (const FoodPatch& p : world.foodPatches) putInt16(out, p.x);
  for (const FoodPatch& p : world.foodPatches) putInt16(out, p.y);
  for (const FoodPatch& p : world.foodPatches) putInt16(out, p.size);
  putInt16(out, world.blockCount);
  for (const Block& b : world.blocks) putInt16(out, b.x);
  for (const Block& b : world.blocks) putInt16(out, b.y);
  for (const GraphSpec& graphSlot : graphSpecs) {
    putInt16(out, graphSlot.kind);
    putBytes(out, graphSlot.neuronName, kNameSize);
    putInt16(out, graphSlot.neuronIndex);
    putInt16(out, graphSlot.variable);
    putInt16(out, graphSlot.scale);
  }
  return out.bytes;
}

ReadResult decodeEnvironmentFile(std::span<const uint8_t> bytes, World& world,
                                 GraphSpec (&graphSpecs)[kGraphSlots]) {
  std::string message;
  // All checks come before the first write to world or graphSpecs, so a refused file leaves both
  // as they were.
  if (!countInRange(bytes, kPatchCountOffset, kMaxPatches, "food patches", message) ||
      !countInRange(bytes, kBlockCountOffset, kMaxBlocks, "blocks", message) ||
      !graphNamesTerminated(bytes, message))
    return {ReadStatus::invalid, message};

  // A short file fills the whole fields its bytes reach; each read below
  // leaves its field unchanged once the bytes have run out.
  ByteReader in{bytes.first(std::min(bytes.size(), size_t{kEnvironmentFileSize}))};
  getFloat32(in, world.bug.x);
  getFloat32(in, world.bug.y);
  getFloat32(in, world.bug.heading);
  getInt16(in, world.patchCount);
  for (FoodPatch& p : world.foodPatches) getInt16(in, p.x);
  for (FoodPatch& p : world.foodPatches) getInt16(in, p.y);
  for (FoodPatch& p : world.foodPatches) getInt16(in, p.size);
  getInt16(in, world.blockCount);
  for (Block& b : world.blocks) getInt16(in, b.x);
  for (Block& b : world.blocks) getInt16(in, b.y);
  for (GraphSpec& graphSlot : graphSpecs) getGraphSpec(in, graphSlot);
  return {};
}

ReadResult readEnvironmentFile(const std::string& path, World& world,
                               GraphSpec (&graphSpecs)[kGraphSlots]) {
  std::vector<uint8_t> bytes;
  std::string error;
  // On failure the decoder is not reached, and the caller's world and slots keep their values.
  if (!platform::readFileStart(path, kEnvironmentFileSize, bytes, error))
    return {ReadStatus::cannotOpen, error};
  return decodeEnvironmentFile(bytes, world, graphSpecs);
}

std::string writeEnvironmentFile(const std::string& path, const World& world,
                                 const GraphSpec (&graphSpecs)[kGraphSlots]) {
  return platform::replaceFile(path, encodeEnvironmentFile(world, graphSpecs));
}

}  // namespace bug
