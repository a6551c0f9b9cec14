/*
 * Keeps the state of one playback and moves it through the file. preparePlayback opens the file,
 * reads the header and loads the first group of frames; drawPlaybackStart shows the first frame
 * without moving on. Each showFrame call then draws the current frame and advances, and at the end
 * of a block leaveBlock takes the next block, loads the next group or starts the file again. The
 * functions that draw switch between the arena viewport and the whole screen, and showFrame
 * expects the whole screen on entry.
 */
#include "playback/player.h"

#include "platform/graphics.h"
#include "platform/input_file.h"
#include "playback/file_number.h"
#include "playback/playback_screen.h"
#include "simulator/run/arena_view.h"
#include "simulator/run/run_screen.h"

namespace playback {

namespace {

using bug::RecordingFrame;
using platform::Screen;

// Plot k begins at row 66 * k, so plot 2 begins at row 132.
constexpr int kBandHeight = 66;
// At two columns per frame a sweep fills 100 columns, x 538 to 637.
constexpr int kSweepFrames = 50;

void setWholeScreen(Screen& screen) {
  platform::setViewport(screen, 0, 0, 639, 349, false);
}

// The header's patches and plot slots become the player's.
void takeHeader(Player& player) {
  // Shown and current radius start out equal; they part when a frame flags a change.
  recordedGraphSpecs(player.header, player.graphSpecs);
  for (int j = 0; j < 3; ++j) {
    player.shownRadius[j] = player.header.world.radius[j];
    player.patchNow[j] = player.header.world.radius[j];
  }
}

// The first frame of block 0 becomes the current one.
void startAtFirstFrame(Player& player) {
  player.currentBlock = 0;
  player.frameIndex = 0;
  player.framesInBlock = player.store.blockFrames[0];
}

void plotColumns(Screen& screen, const Player& player, const RecordingFrame& f) {
  // plotStep is already raised for this frame, so it runs from 1 to 50 here.
  const int xa = 536 + 2 * player.plotStep;
  const int xb = xa + 1;
  for (int k = 0; k < bug::kGraphSlots; ++k) {
    const int top = kBandHeight * k;
    const int16_t kind = player.graphSpecs[k].kind;
    if (kind == bug::kGraphVariable) {
      platform::putPixel(screen, xa, top + f.rowsFirst[k], 15);
      platform::putPixel(screen, xb, top + f.rowsSecond[k], 15);
    } else if (kind == bug::kGraphGait) {
      for (int leg = 0; leg < bug::kLegCount; ++leg) {
        // The gait plot marks raised feet only. Each leg has its own row, 9 pixels apart: leg 1 in
        // plot 2 is at 132 + 49 - 9 = 172.
        if ((f.footFlags >> leg & 1) != 0) continue;
        platform::putPixel(screen, xa, top + 49 - 9 * leg, 15);
        platform::putPixel(screen, xb, top + 49 - 9 * leg, 15);
      }
    }
  }
}

// The file holds no new radius: a frame that flags a change shrinks the
// shown patch by one pixel.
void redrawPatches(Screen& screen, Player& player, const RecordingFrame& f) {
  bug::setArenaViewport(screen, true);
  const bug::RecordingWorld& world = player.header.world;
  for (int j = 0; j < 3; ++j) {
    // A patch that has shrunk to 0 is gone; going on would make its radius negative.
    if (player.patchNow[j] == 0) continue;
    // Patch j has two bits: j + 4 for a change of radius, j + 1 for a plain redraw. For patch 1
    // these are bits 5 and 2. With a change from 20 to 19, the circle of radius 20 is erased and
    // the one of 19 drawn.
    if ((f.drawFlags >> (j + 4) & 1) != 0) {
      player.shownRadius[j] = player.patchNow[j];
      // On purpose: "Recordings in groups of ten" (docs/behaviour-on-purpose.md).
      player.patchNow[j] = static_cast<int16_t>(player.patchNow[j] - 1);
    } else if ((f.drawFlags >> (j + 1) & 1) == 0) {
      continue;
    }
    drawRecordedPatch(screen, world, j, player.shownRadius[j], 0);
    drawRecordedPatch(screen, world, j, player.patchNow[j], 7);
  }
}

// Plays the file again from its first frame: the patches as recorded (cyan
// until their next redraw), the plots cleared.
Stop startAgain(Screen& screen, Player& player) {
  player.file.reset();
  // The circles belong to the arena, whichever viewport the caller left.
  bug::setArenaViewport(screen, true);
  // The circles on the screen are erased while header and radii still describe them; takeHeader
  // replaces both below.
  for (int j = 0; j < 3; ++j) {
    if (player.shownRadius[j] != 0) {
      drawRecordedPatch(screen, player.header.world, j, player.patchNow[j], 0);
    }
  }
  player.file.reset(platform::openInputStream(player.fileName, player.openError));
  if (!player.file) return {"Cannot open " + player.fileName + "\n", kReopenFailedStatus};
  // Magic and version were checked at the start; here they are only passed over to reach the
  // records.
  uint8_t skipped[4];
  (void)std::fread(skipped, 1, sizeof skipped, player.file.get());
  readRecordingRecords(player.file.get(), player.header);
  takeHeader(player);
  for (int j = 0; j < 3; ++j) {
    if (player.patchNow[j] != 0) {
      drawRecordedPatch(screen, player.header.world, j, player.patchNow[j], 3);
    }
  }
  player.plotStep = 0;
  // A file that lost its frames since the start cannot be played again.
  if (loadFrameGroup(player.store, player.file.get()) == 0) {
    return {"File too short\n", kReopenFailedStatus};
  }
  // Has to follow loadFrameGroup, which sets the frame count of block 0 that is taken here.
  startAtFirstFrame(player);
  setWholeScreen(screen);
  // The field and plot positions are whole-screen coordinates, hence the viewport change just
  // before.
  clearIextField(screen);
  bug::clearPlotSweep(screen, player.graphSpecs);
  return {};
}

// Moves past f, the last frame of its block.
Stop leaveBlock(Screen& screen, Player& player, const RecordingFrame& f) {
  // The next frame, the first of a block, does not erase its predecessor.
  bug::setArenaViewport(screen, true);
  // showFrame erases a predecessor only within the same block, so the last figure of a block has
  // to go now, before its block can be overwritten by a load.
  drawRecordedFigure(screen, f, 0);
  FrameStore& store = player.store;
  ++player.currentBlock;
  if (player.currentBlock < store.filledBlocks) {
    player.frameIndex = 0;
    player.framesInBlock = store.blockFrames[player.currentBlock];
    setWholeScreen(screen);
    return {};
  }
  // A group that left blocks unfilled reached the end of the file. With 29 blocks a group holds
  // 5800 frames; a file of 6000 fills one block in its second group and then starts again.
  if (store.filledBlocks < store.storeBlockCount) return startAgain(screen, player);
  const int loaded = loadFrameGroup(store, player.file.get());
  setWholeScreen(screen);
  // The file ended exactly with the group before, as one of 5800 frames does with 29 blocks.
  if (loaded == 0) return startAgain(screen, player);
  startAtFirstFrame(player);
  return {};
}

}  // namespace

std::string preparePlayback(Player& player, int argc, const char* const* argv, int maxBlocks) {
  // argv[0] is the program, so the file name needs a count of at least 2.
  if (argc < 2) return "Must include filename as command line parameter\n";
  if (!allocateFrameStore(player.store, maxBlocks)) return "Not enough memory\n";
  player.stepDelay = 0;
  player.plotStep = 0;
  player.fileName = argv[1];
  player.file.reset(platform::openInputStream(player.fileName, player.openError));
  if (!player.file) return "Cannot open " + player.fileName + "\n";
  // Leaves the file just behind the magic and version, where the records begin; the frames are
  // read on from there in turn.
  if (!readRecordingMagic(player.file.get())) return "Illegal file\n";
  player.fileNumberText = fileNumberText(player.fileName);
  readRecordingRecords(player.file.get(), player.header);
  takeHeader(player);
  if (loadFrameGroup(player.store, player.file.get()) == 0) return "File too short\n";
  startAtFirstFrame(player);
  return "";
}

void drawPlaybackStart(Screen& screen, Player& player) {
  // frameIndex stays at 0, so the first showFrame call shows this same frame again and plots it.
  const RecordingFrame first = currentFrame(player);
  drawPlaybackScreen(screen, player.header, player.fileNumberText, first);
  bug::setArenaViewport(screen, true);
  for (int j = 0; j < 3; ++j) {
    if (player.header.world.radius[j] != 0) {
      drawRecordedPatch(screen, player.header.world, j, player.header.world.radius[j], 7);
    }
  }
  drawRecordedFigure(screen, first, 15);
  setWholeScreen(screen);
}

RecordingFrame currentFrame(const Player& player) {
  return storedFrame(player.store, player.currentBlock, player.frameIndex);
}

Stop showFrame(Screen& screen, Player& player) {
  const RecordingFrame f = currentFrame(player);
  ++player.plotStep;
  plotColumns(screen, player, f);
  // Patches are redrawn before the figure, so the figure lies on top of them.
  redrawPatches(screen, player, f);

  bug::setArenaViewport(screen, false);
  // The first frame of a block has no predecessor to erase here: leaveBlock has done it.
  if (player.frameIndex > 0) {
    drawRecordedFigure(screen,
                       storedFrame(player.store, player.currentBlock, player.frameIndex - 1), 0);
  }
  drawRecordedFigure(screen, f, 15);

  setWholeScreen(screen);
  drawEnergyField(screen, f);
  // A frame without a name leaves the last label on the screen.
  if (f.iextName[0] != 0) {
    clearIextField(screen);
    drawIextField(screen, f);
  }
  if (player.plotStep == kSweepFrames) {
    player.plotStep = 0;
    bug::clearPlotSweep(screen, player.graphSpecs);
  }

  ++player.frameIndex;
  // In a block of 200 frames, index 199 is the last; the index then becomes 200 and the block is
  // left.
  if (player.frameIndex < player.framesInBlock) return {};
  return leaveBlock(screen, player, f);
}

}  // namespace playback
