// Starting the playback: messages before the graphics mode, the frame
// store, and the start screen.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "playback/file_number.h"
#include "playback/frame_store.h"
#include "playback_support.h"
#include "run_test_support.h"

namespace playback {
namespace {

using test::HandRecording;
using test::Scratch;
using test::Session;

// A count of 1 covers the program name alone, so there is no argv[1] to look at. The newline
// belongs to the message and is compared with it.
TEST(PlaybackStart, WithoutArgumentAsksForTheFileName) {
  auto player = std::make_unique<Player>();
  const char* argv[] = {"playback"};
  EXPECT_EQ(preparePlayback(*player, 1, argv), "Must include filename as command line parameter\n");
}

// The damaged files are cut or altered from one good recording of ten frames, 125 header bytes and
// 86 per frame. A bare header and a header with 85 bytes after it, one short of a frame, both
// count as too short: at least one complete frame is needed.
TEST(PlaybackStart, FilesThatCannotBePlayedGetTheirMessage) {
  Scratch scratch;
  HandRecording ten;
  ten.frames.assign(10, test::figureFrame(100, 100));
  const std::vector<uint8_t> good = ten.bytes();
  // Each altered copy differs from the good bytes in a single position, so a refusal can only come
  // from that byte.
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 0x56;
  std::vector<uint8_t> badVersion = good;
  badVersion[2] = 2;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file
    const char* message;
  } cases[] = {
      {"missing.sav", {}, "Cannot open "},
      {"magic.sav", badMagic, "Illegal file\n"},
      {"version.sav", badVersion, "Illegal file\n"},
      {"three.sav", {0x55, 0x6F, 0x01}, "Illegal file\n"},
      {"header.sav", std::vector<uint8_t>(good.begin(), good.begin() + 125), "File too short\n"},
      {"partial.sav", std::vector<uint8_t>(good.begin(), good.begin() + 125 + 85),
       "File too short\n"},
      {"short.sav", std::vector<uint8_t>(good.begin(), good.begin() + 60), "File too short\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch.path(c.name);
    // An entry without bytes is not written at all, so its session meets a path that does not
    // exist.
    if (!c.bytes.empty()) test::writeBytes(path, c.bytes);
    Session session(path);
    // Only the message for a missing file carries the path and has its newline added here; the
    // other texts in the table are already complete.
    const std::string expected =
        c.bytes.empty() ? std::string(c.message) + path + "\n" : std::string(c.message);
    EXPECT_EQ(session.message, expected);
  }
  test::writeBytes(scratch.path("ten.sav"), good);
  // The same good file passes with the default store and fails with a limit of 1, because one
  // block fewer than the limit is kept and that leaves none for the frames.
  EXPECT_EQ(Session(scratch.path("ten.sav")).message, "");
  EXPECT_EQ(Session(scratch.path("ten.sav"), 1).message, "Not enough memory\n");
}

// In "ns3.sav" the fifth character from the end is the 3. In "ns10.sav" it is the 0, which has to
// read as "10". A character that is no digit, as in "sample.sav", gives "?", and so does a name
// with fewer than five characters, which must not be read before its start.
TEST(PlaybackStart, FileNumberComesFromTheFifthCharacterFromTheEnd) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"ns10.sav", "10"}, {"ns3.sav", "3"},    {"rec/runs/ns3.sav", "3"},
               {"ns9.sav", "9"},   {"sample.sav", "?"}, {"a.b", "?"},
               {"x.sav", "?"},     {"ns1.sav", "1"},    {"", "?"}};
  for (const auto& c : cases) EXPECT_EQ(fileNumberText(c.name), c.text) << c.name;
}

// Trying 50 keeps 29 just as trying 30 does, so the request is capped before one block is given
// up. Slots from the kept count upwards must be null, since the pointers tell which blocks exist.
TEST(FrameStore, HoldsOneBlockFewerThanAllocated) {
  for (const auto& [tried, kept] : {std::pair{30, 29}, {50, 29}, {3, 2}, {2, 1}}) {
    FrameStore store;
    ASSERT_TRUE(allocateFrameStore(store, tried));
    EXPECT_EQ(store.storeBlockCount, kept);
    for (int b = 0; b < kMaxStoreBlocks; ++b) EXPECT_EQ(store.blocks[b] != nullptr, b < kept);
  }
  // With one block tried nothing would be left to hold frames, so this counts as a failure and not
  // as a store of size 0; no block may stay behind in the first slot.
  FrameStore none;
  EXPECT_FALSE(allocateFrameStore(none, 1));
  EXPECT_EQ(none.storeBlockCount, 0);
  EXPECT_EQ(none.blocks[0], nullptr);
}

// framesRead is the result of the last read, not a total. 350 frames are read as 200 and then 150,
// so it ends at 150; exactly 200 frames need a second read that finds nothing, so it ends at 0.
// With 500 frames and a limit of 3 the two blocks are full after 400, and the other 100 stay in
// the file for a later group.
TEST(FrameStore, GroupsFillBlocksOfTwoHundred) {
  Scratch scratch;
  const struct {
    int frames;
    int maxBlocks;
    std::vector<int> blocks;  // frames per filled block of the first load
    int framesRead;
  } cases[] = {{30, 30, {30}, 30},
               {200, 30, {200}, 0},  // the empty read after it fills no block
               {350, 30, {200, 150}, 150},
               {500, 3, {200, 200}, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    HandRecording recording;
    recording.frames.assign(c.frames, test::figureFrame(100, 100));
    std::vector<uint8_t> bytes = recording.bytes();
    // The 40 added bytes are zeros and less than one 86-byte frame, so the counts in the table
    // must not change.
    bytes.resize(bytes.size() + 40);  // an incomplete frame at the end is ignored
    const std::string path = scratch.path("n" + std::to_string(c.frames) + ".sav");
    test::writeBytes(path, bytes);
    Session session(path, c.maxBlocks);
    ASSERT_EQ(session.message, "");
    const FrameStore& store = session.player->store;
    ASSERT_EQ(store.filledBlocks, static_cast<int>(c.blocks.size()));
    for (size_t b = 0; b < c.blocks.size(); ++b) EXPECT_EQ(store.blockFrames[b], c.blocks[b]);
    EXPECT_EQ(store.framesRead, c.framesRead);
    // Playing begins with the first block, so its count is the one set up: 200 in the case of 350
    // frames, although the last read gave 150.
    EXPECT_EQ(session.player->framesInBlock, c.blocks[0]);
  }
}

TEST(PlaybackStart, ScreenShowsTheRecordedWorldSlotsAndFirstFrame) {
  Scratch scratch;
  HandRecording recording;
  recording.world.radius[0] = 10;
  recording.world.centreX[0] = 100;
  recording.world.centreY[0] = 100;
  recording.world.radius[1] = 0;  // no patch: never drawn
  recording.world.centreX[1] = 300;
  recording.world.centreY[1] = 100;
  recording.world.blockTotal = 1;
  recording.world.blockLeft[0] = 50;
  recording.world.blockTop[0] = 200;
  recording.graphs[2] = {bug::kGraphVariable, "Motor", bug::kVariableI, 7};
  bug::RecordingFrame first = test::figureFrame(200, 150);
  std::snprintf(first.iextName, sizeof first.iextName, "Motor");
  first.iextTenths = -23;
  first.energyShown = 412;
  recording.frames.assign(10, first);
  // The name matters here: the 3, fifth from the end, is the number expected in the FILE label
  // below.
  const std::string path = scratch.path("ns3.sav");
  test::writeBytes(path, recording.bytes());
  Session session(path);
  session.start();
  const platform::Screen& screen = session.screen();

  using bug::test::showsText;
  EXPECT_TRUE(showsText(screen, 10, 336, "Enter:Run  Space:Step  Esc:Exit   -:Speed", 3));
  EXPECT_TRUE(showsText(screen, 358, 336, "FILE:3", 3));
  EXPECT_TRUE(showsText(screen, 422, 336, "412", 3));
  EXPECT_TRUE(bug::test::showsTextEndingAt(screen, 629, 336, "Iext(Motor)[nA]:-2.3", 3));
  // The recorded slot's frame: name, unit and the scale's labels.
  EXPECT_TRUE(showsText(screen, 483, 132 + 15, "Motor", 3));
  EXPECT_TRUE(showsText(screen, 483, 132 + 35, "I [pA]", 3));
  EXPECT_TRUE(bug::test::showsTextEndingAt(screen, 532, 132 + 4, "7", 3));
  // Slots are 66 rows apart, so slot 2 starts at row 132. Row 53 on the next line is the same
  // place in slot 0 and shows that an unused slot gets no axis.
  EXPECT_EQ(screen.pixels[132 + 53][600], 3);  // its time axis
  EXPECT_EQ(screen.pixels[53][600], 0);        // slot 0 is empty
  // The block: 101 x 37 pixels from its corner, in the arena viewport.
  EXPECT_EQ(screen.pixels[1 + 200][1 + 50], 7);
  // The last column is 50 + 100 = 150 and the last row 200 + 36 = 236. The pixels one row below
  // and one column to the right must be blank, which fixes the size exactly.
  EXPECT_EQ(screen.pixels[1 + 236][1 + 150], 7);
  EXPECT_EQ(screen.pixels[1 + 237][1 + 150], 0);
  EXPECT_EQ(screen.pixels[1 + 236][1 + 151], 0);
  // Patch 0's circle; patch 1 has radius 0 and is not there.
  EXPECT_EQ(screen.pixels[1 + 100][1 + 110], 7);
  EXPECT_EQ(screen.pixels[1 + 100][1 + 300], 0);
  // The first frame's figure: its mouth point, and a foot square.
  EXPECT_EQ(screen.pixels[1 + 150][1 + 200], 15);
  // This foot lies 15 pixels left of the mouth point and 4 above it. The further 1 in each
  // direction leads to the corner of its square, (184, 145) in the viewport.
  EXPECT_EQ(screen.pixels[1 + 150 - 4 - 1][1 + 200 - 15 - 1], 15);
  // Drawing in the arena uses a viewport that begins at 1; after the start the viewport must be
  // back at the left screen edge with clipping off.
  EXPECT_EQ(screen.graphics.viewport.left, 0);
  EXPECT_FALSE(screen.graphics.viewport.clip);
}

}  // namespace
}  // namespace playback
