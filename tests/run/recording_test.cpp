/*
 * Checks recordings byte by byte: the 86-byte frame, the header with world and graphs, and the
 * buffer that gathers frames into groups of ten. A frame is filled by hand or from a bug's figure,
 * completed into the buffer, and written out when its group is full. Tests that look at a file
 * close the recording first and then read the file back whole.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "run_test_support.h"
#include "simulator/files/recording_file.h"
#include "simulator/run/recording_writer.h"

namespace bug {
namespace {

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id keeps test processes that run at the same time apart. Removing the directory
// first drops what an earlier run with the same id left, since a failed ASSERT returns before the
// clean-up at the end of a test.
std::filesystem::path scratchDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("bug_recording_" + std::string(name) + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The runs of points get separate value ranges, so that a run written in another's place shows.
// Numbers of two bytes are stored low byte first: -23 is 0xFFE9, so byte 7 holds E9 and byte 8
// holds FF.
TEST(RecordingFrameLayout, FieldsSitAtTheirOffsets) {
  RecordingFrame frame{};
  test::setName(frame.iextName, "Motor");
  frame.iextTenths = -23;
  frame.energyShown = 0x1234;
  frame.plotColumn = -5;
  for (int k = 0; k < 5; ++k) {
    frame.rowsFirst[k] = static_cast<int8_t>(10 + k);
    frame.rowsSecond[k] = static_cast<int8_t>(20 + k);
  }
  frame.footFlags = 63;
  frame.drawFlags = 0x71;
  frame.refX = 250;
  frame.refY = -2;
  for (int i = 0; i < 3; ++i)
    frame.head[i] = {static_cast<int8_t>(30 + i), static_cast<int8_t>(-30 - i)};
  for (int i = 0; i < 6; ++i) {
    frame.outline[i] = {static_cast<int8_t>(40 + i), static_cast<int8_t>(-40 - i)};
    frame.foot[i] = {static_cast<int8_t>(50 + i), static_cast<int8_t>(-50 - i)};
    frame.hip[i] = {static_cast<int8_t>(60 + i), static_cast<int8_t>(-60 - i)};
  }
  for (int s = 0; s < 2; ++s) {
    frame.antennaTip[s] = {static_cast<int8_t>(70 + s), static_cast<int8_t>(-70 - s)};
    frame.antennaBase[s] = {static_cast<int8_t>(74 + s), static_cast<int8_t>(-74 - s)};
    frame.rearTip[s] = {static_cast<int8_t>(78 + s), static_cast<int8_t>(-78 - s)};
    frame.rearBase[s] = {static_cast<int8_t>(82 + s), static_cast<int8_t>(-82 - s)};
  }
  const auto bytes = encodeRecordingFrame(frame);
  auto s8 = [&](int at) { return static_cast<int8_t>(bytes[at]); };
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Motor");
  EXPECT_EQ(bytes[7], 0xE9);  // -23
  EXPECT_EQ(bytes[8], 0xFF);
  EXPECT_EQ(bytes[9], 0x34);
  EXPECT_EQ(bytes[10], 0x12);
  EXPECT_EQ(s8(11), -5);
  EXPECT_EQ(bytes[12], 10);
  EXPECT_EQ(bytes[16], 14);
  EXPECT_EQ(bytes[17], 20);
  EXPECT_EQ(bytes[21], 24);
  EXPECT_EQ(bytes[22], 63);
  EXPECT_EQ(bytes[23], 0x71);
  EXPECT_EQ(bytes[24], 250);
  EXPECT_EQ(bytes[26], 0xFE);
  EXPECT_EQ(bytes[27], 0xFF);
  // Head and outline as (dx, dy) pairs; the rest as runs of dx then dy.
  EXPECT_EQ(s8(28), 30);
  EXPECT_EQ(s8(29), -30);
  EXPECT_EQ(s8(32), 32);
  EXPECT_EQ(s8(34), 40);
  EXPECT_EQ(s8(45), -45);
  // The six feet take dx at 46 to 51 and dy at 52 to 57, and the hips the next twelve bytes.
  // Antenna and rear points follow as two dx then two dy, up to byte 85, the last of the frame.
  const struct {
    int offset;
    int value;
  } runs[] = {{46, 50},  {51, 55},  {52, -50}, {57, -55}, {58, 60},  {63, 65}, {64, -60},
              {69, -65}, {70, 70},  {71, 71},  {72, -70}, {73, -71}, {74, 74}, {76, -74},
              {78, 78},  {80, -78}, {82, 82},  {84, -82}, {85, -83}};
  for (const auto& run : runs) EXPECT_EQ(s8(run.offset), run.value) << run.offset;

  // Encoding the decoded frame again tests the decoder too: a field that it dropped or misplaced
  // would change the bytes.
  const RecordingFrame back = decodeRecordingFrame(bytes);
  EXPECT_EQ(encodeRecordingFrame(back), bytes);
}

// The expected pixels are x / 2 and y * 0.729927 / 2 with the fraction cut. The mouth point is the
// reference: its y of 528 gives 192, a foot's y of 500 gives 182, so foot 0 has dy -10. Offsets
// are held to the range of a signed byte, 200 to 127 and -250 to -128.
TEST(RecordingFigure, FlagsReferenceAndClampedOffsets) {
  BugState b{};
  b.x = 500;
  b.y = 500;
  b.mouthX = 500;
  b.mouthY = 528;
  for (int leg = 0; leg < 6; ++leg) {
    b.footDown[leg] = 1;
    b.footX[leg] = 500;
    b.footY[leg] = 500;
  }
  b.footX[2] = 900;  // 200 pixels right of the mouth point
  b.footX[3] = 0;    // 250 pixels left
  b.mouthState = 1;
  const BugFigure figure = computeBugFigure(b, 0.729927f);
  RecordingFrame frame{};
  recordFigure(frame, figure, b, 998.75f);
  EXPECT_EQ(frame.footFlags, 63);
  EXPECT_EQ(frame.drawFlags, 1);
  EXPECT_EQ(frame.energyShown, 998);
  EXPECT_EQ(frame.refX, 250);
  EXPECT_EQ(frame.refY, 192);
  EXPECT_EQ(frame.head[1].dx, 0);
  EXPECT_EQ(frame.head[1].dy, -5);
  EXPECT_EQ(frame.outline[1].dx, 6);
  EXPECT_EQ(frame.foot[0].dy, -10);
  EXPECT_EQ(frame.foot[2].dx, 127);
  EXPECT_EQ(frame.foot[3].dx, -128);

  RecordingFrame lifted{};
  b.footDown[1] = 0;
  b.mouthState = 0;
  recordFigure(lifted, computeBugFigure(b, 0.729927f), b, 0.5f);
  // One bit for each leg: 63 has all six feet down, and lifting leg 1 takes away 2.
  EXPECT_EQ(lifted.footFlags, 61);
  EXPECT_EQ(lifted.drawFlags, 0);
}

TEST(RecordingHeader, IsMagicVersionWorldAndGraphs) {
  const auto dir = scratchDir("header");
  auto sim = test::makeTrial();
  sim->world.patchCount = 2;
  sim->world.foodPatches[0] = {300, 400, 314};
  sim->world.foodPatches[1] = {10, 20, 1};
  sim->body.patchRadius[0] = 9.9975f;
  sim->body.patchRadius[1] = 0.56f;
  sim->body.patchRadius[2] = 7;  // beyond patchCount: stored as 0
  sim->world.blockCount = 1;
  sim->world.blocks[0] = {100, 200};
  test::setVariablePlot(*sim, 0, "Motor", kVariableI, 300);
  sim->settings.graphSpecs[4].kind = kGraphGait;

  Recording recording;
  ASSERT_TRUE(createRecording(recording, (dir / "ns1.sav").string()));
  writeRecordingHeader(recording, *sim);
  // Closed before reading, so that bytes still buffered reach the file.
  closeRecording(recording);
  const auto bytes = fileBytes(dir / "ns1.sav");
  // 4 bytes of magic and version, 56 of world and five graphs of 13 bytes each: 4 + 56 + 65 = 125.
  // Slot 4's graph therefore starts at 60 + 52.
  ASSERT_EQ(bytes.size(), 125u);
  EXPECT_EQ(bytes[0], 0x55);
  EXPECT_EQ(bytes[1], 0x6F);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bytes[3], 0);
  const RecordingWorld world = decodeRecordingWorld(std::span<const uint8_t, 56>(&bytes[4], 56));
  // Radii are cut to whole numbers, not rounded: 9.9975 gives 9 and 0.56 gives 0.
  EXPECT_EQ(world.radius[0], 9);
  EXPECT_EQ(world.radius[1], 0);
  EXPECT_EQ(world.radius[2], 0);
  EXPECT_EQ(world.centreX[0], 150);
  EXPECT_EQ(world.centreY[0], 145);
  EXPECT_EQ(world.blockTotal, 1);
  EXPECT_EQ(world.blockLeft[0], 50);
  EXPECT_EQ(world.blockTop[0], 72);
  const RecordedGraph graph = decodeRecordedGraph(std::span<const uint8_t, 13>(&bytes[60], 13));
  EXPECT_EQ(graph.kind, kGraphVariable);
  EXPECT_STREQ(graph.neuronName, "Motor");
  EXPECT_EQ(graph.variable, kVariableI);
  EXPECT_EQ(graph.scale, 300);
  EXPECT_EQ(bytes[60 + 4 * 13], kGraphGait);
  std::filesystem::remove_all(dir);
}

// completeFrame uses up the changed flag, so the label goes into one frame and the next has an
// empty name. Halves round away from zero: -2.25 is -22.5 tenths and is stored as -23. Two frames
// do not fill a group, so the recording needs no file here.
TEST(RecordingFrames, IextLabelIsCarriedOnceAndRoundedAwayFromZero) {
  RunSettings settings;
  test::setName(settings.graphSpecs[1].neuronName, "Motor");
  settings.graphSpecs[1].kind = kGraphVariable;
  settings.iextSlot = 1;
  struct Case {
    float iext;
    int16_t tenths;
  };
  for (const Case c : {Case{-2.25f, -23}, Case{2.25f, 23}, Case{0.04f, 0}, Case{-99.9f, -999}}) {
    Recording recording;
    settings.Iext = c.iext;
    bool changed = true;
    EXPECT_EQ(completeFrame(recording, settings, changed), 0);
    EXPECT_FALSE(changed);
    EXPECT_STREQ(recording.frameBuffer[0].iextName, "Motor");
    EXPECT_EQ(recording.frameBuffer[0].iextTenths, c.tenths) << c.iext;
    EXPECT_EQ(completeFrame(recording, settings, changed), 0);
    EXPECT_EQ(recording.frameBuffer[1].iextName[0], 0);
  }
  // Set and then cleared before the frame completed: not recorded.
  Recording recording;
  // With no slot chosen there is no name to store, even though the flag is raised.
  settings.iextSlot = -1;
  bool changed = true;
  completeFrame(recording, settings, changed);
  EXPECT_EQ(recording.frameBuffer[0].iextName[0], 0);
}

// 27 frames make two written groups and leave seven in the buffer. Closing does not write those
// seven, so the file holds 20 frames of 86 bytes.
TEST(RecordingFrames, GroupsOfTenAreWrittenAndFlagsClearedAfterEach) {
  const auto dir = scratchDir("groups");
  RunSettings settings;
  Recording recording;
  ASSERT_TRUE(createRecording(recording, (dir / "ns3.sav").string()));
  resetFrameBuffer(recording);
  bool changed = false;
  for (int frame = 0; frame < 27; ++frame) {
    // The flags must be set before completeFrame, which moves on to the next frame.
    currentFrame(recording).footFlags = 63;
    currentFrame(recording).drawFlags = 1;
    ASSERT_EQ(completeFrame(recording, settings, changed), 0);
  }
  EXPECT_EQ(recording.frameIndex, 7);
  // Slots 7 to 9 were last filled in the second group, so the zeros found in them come from the
  // clearing after that write.
  EXPECT_EQ(recording.frameBuffer[7].footFlags, 0);
  EXPECT_EQ(recording.frameBuffer[9].drawFlags, 0);
  closeRecording(recording);
  const auto bytes = fileBytes(dir / "ns3.sav");
  ASSERT_EQ(bytes.size(), 20u * 86);
  EXPECT_EQ(bytes[22], 63);
  EXPECT_EQ(bytes[19 * 86 + 23], 1);
  std::filesystem::remove_all(dir);
}

// /dev/full can be opened but refuses data. Creating the recording therefore succeeds, nine frames
// just fill the buffer, and the tenth meets the error when the group is written. The caller sees a
// return of 1 and a null file pointer.
TEST(RecordingFrames, AGroupThatCannotBeWrittenClosesTheFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
  RunSettings settings;
  Recording recording;
  ASSERT_TRUE(createRecording(recording, "/dev/full"));
  bool changed = false;
  for (int frame = 0; frame < 9; ++frame) ASSERT_EQ(completeFrame(recording, settings, changed), 0);
  EXPECT_EQ(completeFrame(recording, settings, changed), 1);
  EXPECT_EQ(recording.file, nullptr);
}

TEST(RecordingFileName, PathSeparatorAndNumber) {
  EXPECT_EQ(recordingFileName("", 1), "ns1.sav");
  EXPECT_EQ(recordingFileName("runs", 10), "runs/ns10.sav");
  Recording recording;
  // A missing folder is not created; the call returns false.
  EXPECT_FALSE(createRecording(recording, "/nonexistent-folder-of-recordings/ns1.sav"));
}

}  // namespace
}  // namespace bug
