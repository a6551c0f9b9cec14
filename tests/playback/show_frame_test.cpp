// Showing frames: agreement with the simulator's own screen, the groups of
// frames, starting again, patch redraws and the Iext label.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/graphics.h"
#include "playback_support.h"
#include "run_test_support.h"

namespace playback {
namespace {

using test::HandRecording;
using test::Scratch;
using test::Session;

struct LengthCase {
  int frames;
  int maxBlocks;  // frame store of maxBlocks - 1 blocks
};

class RecordedRun : public ::testing::TestWithParam<LengthCase> {};

// Every frame shows the screen above the status line exactly as the
// simulator showed it when it completed that frame: plots, patches, bug.
// After the last frame the playback starts again and shows the first one.
TEST_P(RecordedRun, ReplaysEveryFrameAsTheRunDrewItAndStartsAgain) {
  const LengthCase c = GetParam();
  Scratch scratch;
  const std::string path = scratch.path("ns4.sav");
  const std::vector<uint64_t> expected = test::recordRun(*test::walkerScene(), path, c.frames);
  ASSERT_EQ(std::filesystem::file_size(path), 125u + 86u * c.frames);

  Session session(path, c.maxBlocks);
  session.start();
  Player& player = *session.player;
  for (int k = 0; k < c.frames; ++k) {
    ASSERT_EQ(showFrame(session.screen(), player).message, "");
    // The last frame of a block (and of the file) is erased as soon as it
    // has been shown: the next one, the first of a block, erases nothing.
    if ((k + 1) % kFramesPerBlock != 0 && k + 1 < c.frames) {
      ASSERT_EQ(test::upperScreenHash(session.screen()), expected[k]) << "frame " << k + 1;
    }
  }
  // Started again: first frame next, sweep at its start, plots cleared, the
  // patches cyan from the header and no figure left in the arena.
  EXPECT_EQ(player.currentBlock, 0);
  EXPECT_EQ(player.frameIndex, 0);
  EXPECT_EQ(player.plotStep, 0);
  const platform::Screen& screen = session.screen();
  for (int y = 3; y <= 52; ++y) {
    for (int x = 538; x <= 546; ++x) EXPECT_EQ(screen.pixels[y][x], 0) << x << "," << y;
  }
  const bug::PixelPoint centre = bug::patchCentre(bug::FoodPatch{300, 300, 1000}, 0.729927f);
  const int radius = player.header.world.radius[0];
  EXPECT_EQ(screen.pixels[1 + centre.y][1 + centre.x + radius], 3);
  int white = 0;
  for (int y = 1; y <= 329; ++y) {
    for (int x = 1; x <= 478; ++x) white += screen.pixels[y][x] == 15;
  }
  EXPECT_EQ(white, 0);

  // The first frame again: the same plot columns as the first time.
  Session fresh(path, c.maxBlocks);
  fresh.start();
  fresh.step();
  session.step();
  for (int y = 0; y < 330; ++y) {
    for (int x = 538; x <= 539; ++x) {
      ASSERT_EQ(screen.pixels[y][x], fresh.screen().pixels[y][x]) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, RecordedRun,
                         ::testing::Values(LengthCase{30, 30}, LengthCase{200, 30},
                                           LengthCase{350, 30},
                                           // Longer than a store of two blocks: the
                                           // next group comes from the file.
                                           LengthCase{500, 3}, LengthCase{400, 3}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) {
                           return std::to_string(info.param.frames) + "FramesIn" +
                                  std::to_string(info.param.maxBlocks - 1) + "Blocks";
                         });

TEST(ShowFrame, TheSweepGoesOnAcrossGroupsFromTheFile) {
  Scratch scratch;
  const std::string path = scratch.path("ns2.sav");
  test::recordWalker(path, 430);
  Session session(path, 3);
  session.start();
  session.step(400);
  EXPECT_EQ(session.player->store.filledBlocks, 1);  // the second group: 30 frames
  EXPECT_EQ(session.player->framesInBlock, 30);
  session.step(10);
  EXPECT_EQ(session.player->plotStep, 10);
}

// A world with three patches, and frames that flag patch redraws.
struct PatchFixture {
  Scratch scratch;
  HandRecording recording;
  PatchFixture() {
    const int16_t radius[3] = {10, 0, 1};
    for (int j = 0; j < 3; ++j) {
      recording.world.radius[j] = radius[j];
      recording.world.centreX[j] = static_cast<int16_t>(100 + 150 * j);
      recording.world.centreY[j] = 100;
    }
  }
  std::string write(const std::vector<uint8_t>& drawFlags) {
    recording.frames.clear();
    for (uint8_t flags : drawFlags) {
      bug::RecordingFrame frame = test::figureFrame(200, 250);
      frame.drawFlags = flags;
      recording.frames.push_back(frame);
    }
    // Frames without redraws up to a complete group, so that the flagged
    // ones are not the end of the file.
    recording.frames.resize(10, test::figureFrame(200, 250));
    const std::string path = scratch.path("patches.sav");
    test::writeBytes(path, recording.bytes());
    return path;
  }
};

// The rightmost pixel of patch j's circle of radius r, on the screen.
uint8_t circleEdge(const platform::Screen& screen, int j, int r) {
  return screen.pixels[1 + 100][1 + 100 + 150 * j + r];
}

TEST(ShowFrame, AChangedPatchShrinksByOnePixelPerFrame) {
  PatchFixture fixture;
  // Frame 1: patch 0 changed; frame 2: patch 0 touched by the mouth; frame
  // 3: patch 0 changed again; frame 4: patches 1 and 2 changed.
  Session session(fixture.write({1 << 4, 1 << 1, 1 << 4, 1 << 5 | 1 << 6}));
  session.start();
  const platform::Screen& screen = session.screen();
  EXPECT_EQ(circleEdge(screen, 0, 10), 7);
  session.step();
  EXPECT_EQ(circleEdge(screen, 0, 10), 0);
  EXPECT_EQ(circleEdge(screen, 0, 9), 7);
  session.step();
  EXPECT_EQ(circleEdge(screen, 0, 9), 7);
  EXPECT_EQ(session.player->patchNow[0], 9);
  session.step();
  EXPECT_EQ(circleEdge(screen, 0, 9), 0);
  EXPECT_EQ(circleEdge(screen, 0, 8), 7);
  // Patch 1 has radius 0 and is never drawn; patch 2 shrinks from 1 to 0.
  EXPECT_EQ(circleEdge(screen, 2, 1), 7);
  session.step();
  EXPECT_EQ(circleEdge(screen, 1, 0), 0);
  EXPECT_EQ(session.player->patchNow[1], 0);
  EXPECT_EQ(circleEdge(screen, 2, 1), 0);
  EXPECT_EQ(session.player->patchNow[2], 0);
}

TEST(ShowFrame, FramesDrawTheirPlotColumnsAndFigure) {
  Scratch scratch;
  HandRecording recording;
  recording.graphs[0] = {bug::kGraphVariable, "A", bug::kVariableV, 50};
  recording.graphs[4] = {bug::kGraphGait, "", 0, 0};
  for (int i = 0; i < 10; ++i) {
    bug::RecordingFrame frame = test::figureFrame(static_cast<int16_t>(100 + 20 * i), 150);
    frame.rowsFirst[0] = static_cast<int8_t>(3 + i);
    frame.rowsSecond[0] = 52;
    frame.footFlags = static_cast<uint8_t>(63 & ~(1 << 5));  // R3 lifted
    frame.drawFlags = 1;                                     // mouth line
    recording.frames.push_back(frame);
  }
  const std::string path = scratch.path("plots.sav");
  test::writeBytes(path, recording.bytes());
  Session session(path);
  session.start();
  session.step(2);
  const platform::Screen& screen = session.screen();
  // Frame 2: columns 540 and 541.
  EXPECT_EQ(screen.pixels[4][540], 15);
  EXPECT_EQ(screen.pixels[52][541], 15);
  EXPECT_EQ(screen.pixels[4][541], 0);
  // The gait chart marks the lifted R3 in both columns, row 4 of band 4.
  EXPECT_EQ(screen.pixels[264 + 4][540], 15);
  EXPECT_EQ(screen.pixels[264 + 4][541], 15);
  EXPECT_EQ(screen.pixels[264 + 49][540], 0);
  // Frame 1's figure is erased, frame 2's drawn with its mouth line.
  EXPECT_EQ(screen.pixels[1 + 150][1 + 100], 0);
  EXPECT_EQ(screen.pixels[1 + 150][1 + 120], 15);
  EXPECT_EQ(screen.pixels[1 + 147][1 + 120], 15);  // on the mouth line to (0, -6)
}

TEST(ShowFrame, TheIextLabelFollowsTheFramesThatCarryIt) {
  Scratch scratch;
  HandRecording recording;
  recording.frames.assign(10, test::figureFrame(100, 100));
  std::snprintf(recording.frames[1].iextName, 7, "Motor");
  recording.frames[1].iextTenths = 125;
  std::snprintf(recording.frames[3].iextName, 7, "Other");
  recording.frames[3].iextTenths = -23;
  const std::string path = scratch.path("iext.sav");
  test::writeBytes(path, recording.bytes());
  Session session(path);
  session.start();
  const platform::Screen& screen = session.screen();
  EXPECT_TRUE(bug::test::regionBlank(screen, 455, 336, 629, 348));
  session.step(3);
  EXPECT_TRUE(bug::test::showsTextEndingAt(screen, 629, 336, "Iext(Motor)[nA]:12.5", 3));
  session.step();
  EXPECT_TRUE(bug::test::showsTextEndingAt(screen, 629, 336, "Iext(Other)[nA]:-2.3", 3));
  // Starting again clears it.
  session.step(6);
  EXPECT_TRUE(bug::test::regionBlank(screen, 455, 336, 629, 348));
}

TEST(ShowFrame, AFileThatCannotBeReadAgainStopsThePlayback) {
  Scratch scratch;
  HandRecording recording;
  recording.frames.assign(10, test::figureFrame(100, 100));
  const std::vector<uint8_t> bytes = recording.bytes();
  const std::string path = scratch.path("gone.sav");
  const struct {
    const char* title;
    std::function<void()> damage;
    std::string message;
  } cases[] = {{"removed", [&] { std::filesystem::remove(path); }, "Cannot open " + path + "\n"},
               {"cut",
                [&] {
                  test::writeBytes(path, {bytes.begin(), bytes.begin() + 125});
                },
                "File too short\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    test::writeBytes(path, bytes);
    Session session(path);
    session.start();
    session.step(9);
    c.damage();
    const Stop stop = showFrame(session.screen(), *session.player);
    EXPECT_EQ(stop.message, c.message);
    EXPECT_EQ(stop.status, kReopenFailedStatus);
  }
}

}  // namespace
}  // namespace playback
