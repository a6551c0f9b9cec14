/*
 * Checks the arena file format at three levels: the bytes that encodeEnvironmentFile produces,
 * what decodeEnvironmentFile accepts, and the path-based read and write on top of them. Most tests
 * start from filledArena, whose distinct values make a misplaced field visible, and then cut,
 * damage or lengthen its 145 bytes. Because encoding covers the saved fields, comparing two
 * encodings serves as the equality test for two arenas. A refused file must leave its target as it
 * was, whereas a short one is accepted and fills just the fields it reaches in full.
 */
#include "simulator/files/environment_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/scratch_dir.h"

namespace bug {
namespace {

using test::fileBytes;
using test::ScratchDir;
using test::writeBytes;

// A start-up world together with zeroed graph slots, the two parts that one environment file
// holds.
struct Arena {
  World world = startWorld();
  GraphSpec graphSpecs[kGraphSlots]{};
};

TEST(EnvironmentFile, StartUpFileIs145BytesOfBugAt500) {
  Arena a;
  // The 145 bytes are 12 for x, y and heading, 2 + 18 for the patch count and three patches, 2 +
  // 36 for the block count and nine blocks, and 5 * 15 for the graph slots.
  std::vector<uint8_t> expected(145, 0);
  // 500.0f is 0x43FA0000, written with its lowest byte first.
  const uint8_t fiveHundred[] = {0x00, 0x00, 0xFA, 0x43};
  std::copy(fiveHundred, fiveHundred + 4, expected.begin());
  std::copy(fiveHundred, fiveHundred + 4, expected.begin() + 4);
  EXPECT_EQ(encodeEnvironmentFile(a.world, a.graphSpecs), expected);

  ScratchDir dir;
  ASSERT_EQ(writeEnvironmentFile(dir.file("arena.env"), a.world, a.graphSpecs), "");
  EXPECT_EQ(fileBytes(dir.file("arena.env")), expected);
}

// Distinct values everywhere, so that a field in the wrong place shows.
Arena filledArena() {
  Arena a;
  a.world.bug.x = 1.0f;
  a.world.bug.y = 2.0f;
  a.world.bug.heading = 1.570795f;
  // The count is 2 although three patches are filled, which lets the round trip show that slots
  // beyond the count are stored as well.
  a.world.patchCount = 2;
  for (int i = 0; i < kMaxPatches; ++i)
    a.world.foodPatches[i] = {int16_t(10 + i), int16_t(20 + i), int16_t(300 + i)};
  a.world.blockCount = 9;
  for (int i = 0; i < kMaxBlocks; ++i) a.world.blocks[i] = {int16_t(40 + i), int16_t(-50 - i)};
  for (int k = 0; k < kGraphSlots; ++k) {
    GraphSpec& g = a.graphSpecs[k];
    g.kind = int16_t(k % 3);
    // The bytes after the terminator are deliberately not zero: the file must carry the whole
    // 7-byte field, not just the text. A string copy would stop at the zero and lose them.
    std::memcpy(g.neuronName, "N\0abcde", 7);
    g.neuronName[0] = char('A' + k);
    g.neuronIndex = int16_t(100 + k);
    g.variable = int16_t(k % 3);
    g.scale = int16_t(300 - k);
  }
  return a;
}

TEST(EnvironmentFile, LayoutFieldByFieldAndRoundTrip) {
  Arena a = filledArena();
  std::vector<uint8_t> bytes = encodeEnvironmentFile(a.world, a.graphSpecs);
  ASSERT_EQ(bytes.size(), 145u);
  auto word = [&](size_t at) { return int16_t(bytes[at] | bytes[at + 1] << 8); };
  auto real = [&](size_t at) {
    // The top byte is widened to unsigned first, since shifting a byte of 0x80 or more left by 24
    // would not fit in an int.
    uint32_t bits =
        bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  };
  EXPECT_EQ(real(0), 1.0f);
  EXPECT_EQ(real(4), 2.0f);
  EXPECT_EQ(real(8), 1.570795f);
  EXPECT_EQ(word(12), 2);
  // Patches are stored by field, not by patch: three x from 14, three y from 20, three sizes from
  // 26. So 18 holds the x of patch 2 and 30 its size. Blocks follow the same pattern, with nine x
  // from 34 and nine y from 52.
  EXPECT_EQ(word(14), 10);
  EXPECT_EQ(word(18), 12);
  EXPECT_EQ(word(20), 20);
  EXPECT_EQ(word(30), 302);
  EXPECT_EQ(word(32), 9);
  EXPECT_EQ(word(34), 40);
  EXPECT_EQ(word(50), 48);
  EXPECT_EQ(word(52), -50);
  EXPECT_EQ(word(68), -58);
  for (int k = 0; k < kGraphSlots; ++k) {
    // Within a slot's 15 bytes the kind is at 0, the name at 2 to 8, the index at 9, the variable
    // at 11 and the scale at 13. Slot 4 starts at 130 and ends with the file at 145.
    size_t at = 70 + 15 * k;
    EXPECT_EQ(word(at), k % 3);
    EXPECT_EQ(std::memcmp(&bytes[at + 2], a.graphSpecs[k].neuronName, 7), 0);
    EXPECT_EQ(word(at + 9), 100 + k);
    EXPECT_EQ(word(at + 11), k % 3);
    EXPECT_EQ(word(at + 13), 300 - k);
  }

  Arena b;
  // Marks on fields outside the file, to show below that decoding leaves them alone.
  b.world.energy = 123.0f;
  b.world.bug.footX[3] = 7.0f;
  ASSERT_EQ(decodeEnvironmentFile(bytes, b.world, b.graphSpecs).status, ReadStatus::ok);
  EXPECT_EQ(encodeEnvironmentFile(b.world, b.graphSpecs), bytes);
  // Slot 2 is loaded although the count says 2 patches.
  EXPECT_EQ(b.world.foodPatches[2].size, 302);
  // Energy and the rest of the bug are not part of the file.
  EXPECT_EQ(b.world.energy, 123.0f);
  EXPECT_EQ(b.world.bug.footX[3], 7.0f);
}

TEST(EnvironmentFile, ShortFileFillsTheWholeFieldsItReaches) {
  const std::vector<uint8_t> full = [] {
    Arena a = filledArena();
    return encodeEnvironmentFile(a.world, a.graphSpecs);
  }();
  // A cut length and the values expected after reading it. The lengths sit on both sides of a
  // field's end: y ends at byte 8, so 7 bytes leave 500 and 8 bytes give 2. The first graph name
  // takes bytes 72 to 78, so 78 bytes leave it empty and 79 bring in its 'A'.
  struct Case {
    size_t length;
    float y;
    int16_t patchCount;
    int16_t lastBlockY;
    int16_t firstGraphKind;
    char firstGraphName0;
    int16_t firstGraphIndex;
  };
  // Untouched fields keep the start values (y 500, zeros).
  const Case cases[] = {
      {0, 500.0f, 0, 0, 0, 0, 0},      {7, 500.0f, 0, 0, 0, 0, 0},
      {8, 2.0f, 0, 0, 0, 0, 0},        {13, 2.0f, 0, 0, 0, 0, 0},
      {14, 2.0f, 2, 0, 0, 0, 0},       {70, 2.0f, 2, -58, 0, 0, 0},
      {78, 2.0f, 2, -58, 0, 0, 0},     {79, 2.0f, 2, -58, 0, 'A', 0},
      {81, 2.0f, 2, -58, 0, 'A', 100}, {144, 2.0f, 2, -58, 0, 'A', 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Arena b;
    // 77 differs from the 296 that filledArena puts in this slot, so a read that reached it would
    // show.
    b.graphSpecs[4].scale = 77;
    std::vector<uint8_t> bytes(full.begin(), full.begin() + c.length);
    ASSERT_EQ(decodeEnvironmentFile(bytes, b.world, b.graphSpecs).status, ReadStatus::ok);
    EXPECT_EQ(b.world.bug.y, c.y);
    EXPECT_EQ(b.world.patchCount, c.patchCount);
    EXPECT_EQ(b.world.blocks[8].y, c.lastBlockY);
    EXPECT_EQ(b.graphSpecs[0].kind, c.firstGraphKind);
    EXPECT_EQ(b.graphSpecs[0].neuronName[0], c.firstGraphName0);
    EXPECT_EQ(b.graphSpecs[0].neuronIndex, c.firstGraphIndex);
    EXPECT_EQ(b.graphSpecs[4].scale, 77);  // the last field is beyond every case
  }
}

TEST(EnvironmentFile, BadCountsAndUnterminatedGraphNamesAreRefusedWhole) {
  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> value;
  };
  // Each value is written over a good file at its offset. The limits are 3 patches and 9 blocks.
  // Graph #3 is slot 2, at 70 + 2 * 15, with its name 2 bytes further on; seven letters leave no
  // room for the terminator.
  const Case cases[] = {
      {"4 patches", 12, {4, 0}},
      {"-1 patches", 12, {0xFF, 0xFF}},
      {"10 blocks", 32, {10, 0}},
      {"-1 blocks", 32, {0xFF, 0xFF}},
      {"graph #3 name of 7 characters", 70 + 30 + 2, {'A', 'B', 'C', 'D', 'E', 'F', 'G'}},
  };
  Arena a = filledArena();
  const std::vector<uint8_t> good = encodeEnvironmentFile(a.world, a.graphSpecs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    std::copy(c.value.begin(), c.value.end(), bytes.begin() + c.offset);
    Arena b;
    const std::vector<uint8_t> before = encodeEnvironmentFile(b.world, b.graphSpecs);
    ReadResult result = decodeEnvironmentFile(bytes, b.world, b.graphSpecs);
    EXPECT_EQ(result.status, ReadStatus::invalid);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
    EXPECT_LE(result.message.size(), 80u) << result.message;
    EXPECT_EQ(encodeEnvironmentFile(b.world, b.graphSpecs), before);
  }
}

TEST(EnvironmentFile, PathFailuresChangeNothing) {
  ScratchDir dir;
  Arena a = filledArena();
  EXPECT_EQ(readEnvironmentFile(dir.file("missing.env"), a.world, a.graphSpecs).status,
            ReadStatus::cannotOpen);
  EXPECT_EQ(a.world.bug.x, 1.0f);
  // The parent directory doesn't exist, and the save must fail without creating it.
  EXPECT_NE(writeEnvironmentFile(dir.file("missing/arena.env"), a.world, a.graphSpecs), "");
  EXPECT_TRUE(dir.entries().empty());

  // A file longer than 145 bytes is read for its first 145.
  std::vector<uint8_t> bytes = encodeEnvironmentFile(a.world, a.graphSpecs);
  bytes.resize(300, 0xEE);
  writeBytes(dir.file("long.env"), bytes);
  Arena b;
  ASSERT_EQ(readEnvironmentFile(dir.file("long.env"), b.world, b.graphSpecs).status,
            ReadStatus::ok);
  EXPECT_EQ(encodeEnvironmentFile(b.world, b.graphSpecs),
            encodeEnvironmentFile(a.world, a.graphSpecs));
}

}  // namespace
}  // namespace bug
