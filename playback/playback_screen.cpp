/*
 * Draws the parts of the playback's run screen from recorded data. drawPlaybackScreen lays out the
 * fixed parts once; the other functions then redraw single patches, figures and status fields over
 * it. Nothing is saved from under a drawing: patches and figures are erased by drawing them again
 * in colour 0, fields by filling a bar. Those bars use the fill style that drawPlaybackScreen
 * leaves behind, so it has to run first.
 */
#include "playback/playback_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "simulator/run/arena_view.h"
#include "simulator/run/bug_drawing.h"
#include "simulator/run/run_screen.h"

namespace playback {

namespace {

using bug::ByteOffset;
using bug::PixelPoint;
using bug::RecordingFrame;
using platform::Screen;

constexpr int kStatusY = bug::kStatusY;
constexpr int kBlockWidth = 100;
constexpr int kBlockHeight = 36;

// Offsets are sign-extended bytes; the sum wraps like the recorded int16.
PixelPoint pointAt(const RecordingFrame& frame, ByteOffset offset) {
  // The sum is formed as an int and cut back to 16 bits: 100 + -3 gives 97, and 32767 + 1 gives
  // -32768.
  return {static_cast<int16_t>(frame.refX + offset.dx),
          static_cast<int16_t>(frame.refY + offset.dy)};
}

std::string formatted(const char* pattern, int value) {
  char text[16];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

void drawPlaybackScreen(Screen& screen, const RecordingHeader& header,
                        const std::string& fileNumberText, const RecordingFrame& first) {
  bug::drawScreenLines(screen);
  bug::GraphSpec graphSlots[bug::kGraphSlots];
  recordedGraphSpecs(header, graphSlots);
  bug::drawPlotFrames(screen, graphSlots);
  platform::setColour(screen, 3);
  platform::drawTextXY(screen, 10, kStatusY, "Enter:Run  Space:Step  Esc:Exit   -:Speed");
  platform::drawTextXY(screen, kFileNumberX, kStatusY, "FILE:" + fileNumberText);
  platform::drawTextXY(screen, kEnergyX, kStatusY, formatted("%d", first.energyShown));
  drawIextField(screen, first);

  const bug::RecordingWorld& world = header.world;
  bug::setArenaViewport(screen, true);
  platform::setFillStyle(screen, platform::kSolidFill, 7);
  // The count comes from the file and is limited before it indexes the arrays: 12 draws 9 blocks,
  // -1 draws none.
  const int blocks = std::clamp<int>(world.blockTotal, 0, 9);
  for (int b = 0; b < blocks; ++b) {
    // A block at left 50, top 40 has its opposite corner at 150, 76.
    platform::fillBar(screen, world.blockLeft[b], world.blockTop[b],
                      world.blockLeft[b] + kBlockWidth, world.blockTop[b] + kBlockHeight);
  }
  // The later bars that clear the energy, Iext and speed fields set no fill style of their own and
  // rely on this one.
  platform::setFillStyle(screen, platform::kEmptyFill, 0);
}

void drawRecordedPatch(Screen& screen, const bug::RecordingWorld& world, int j, int radius,
                       uint8_t colour) {
  // Centres are arena coordinates, so the caller sets the arena viewport first.
  platform::setColour(screen, colour);
  platform::drawCircle(screen, world.centreX[j], world.centreY[j], radius);
}

void drawRecordedFigure(Screen& screen, const RecordingFrame& frame, uint8_t colour) {
  // To erase a figure, the same frame has to be passed again with colour 0, since every point is
  // computed from the frame.
  bug::BugFigure figure{};
  figure.mouth = {frame.refX, frame.refY};
  for (int i = 0; i < 3; ++i) figure.head[i] = pointAt(frame, frame.head[i]);
  for (int i = 0; i < 6; ++i) figure.outline[i] = pointAt(frame, frame.outline[i]);
  for (int leg = 0; leg < bug::kLegCount; ++leg) {
    figure.foot[leg] = pointAt(frame, frame.foot[leg]);
    figure.hip[leg] = pointAt(frame, frame.hip[leg]);
  }
  for (int side = 0; side < 2; ++side) {
    figure.antennaTip[side] = pointAt(frame, frame.antennaTip[side]);
    figure.antennaBase[side] = pointAt(frame, frame.antennaBase[side]);
    figure.rearTip[side] = pointAt(frame, frame.rearTip[side]);
    figure.rearBase[side] = pointAt(frame, frame.rearBase[side]);
  }
  // drawFigure takes only the foot and mouth states from the bug.
  bug::BugState states{};
  // Bit n of footFlags belongs to leg n: the value 5 (binary 101) puts the feet of legs 0 and 2
  // down.
  for (int leg = 0; leg < bug::kLegCount; ++leg)
    states.footDown[leg] = (frame.footFlags >> leg) & 1;
  // Bit 0 is the mouth; bits 1 to 6 of the same byte concern the patches (see redrawPatches).
  states.mouthState = frame.drawFlags & 1;
  bug::drawFigure(screen, figure, states, colour);
}

void drawEnergyField(Screen& screen, const RecordingFrame& frame) {
  // The old number is cleared first, or 99 drawn over 100 would leave a digit standing.
  platform::fillBar(screen, kEnergyX, kStatusY, 454, 348);
  platform::setColour(screen, 3);
  platform::drawTextXY(screen, kEnergyX, kStatusY, formatted("%d", frame.energyShown));
}

void drawIextField(Screen& screen, const RecordingFrame& frame) {
  // Without a name nothing is drawn and nothing cleared, so an earlier label stays.
  if (frame.iextName[0] == 0) return;
  char text[48];
  // The name may fill its array without a terminating zero, so its length is bounded by the array.
  // The value is in tenths: 25 is shown as 2.5.
  std::snprintf(text, sizeof text, "Iext(%.*s)[nA]:%-.1f",
                static_cast<int>(strnlen(frame.iextName, sizeof frame.iextName)), frame.iextName,
                frame.iextTenths / 10.0);
  platform::setColour(screen, 3);
  platform::setTextJustify(screen, platform::kRightText, platform::kTopText);
  platform::drawTextXY(screen, 629, kStatusY, text);
  // The other texts are placed by their left end, so the justification is set back.
  platform::setTextJustify(screen, platform::kLeftText, platform::kTopText);
}

void clearIextField(Screen& screen) {
  // Starts one pixel right of the energy field's bar, which ends at 454, so clearing one field
  // leaves the other alone.
  platform::fillBar(screen, 455, kStatusY, 629, 348);
}

void drawSpeedSign(Screen& screen) {
  platform::setColour(screen, 3);
  platform::drawTextXY(screen, kSpeedSignX, kStatusY, "+/");
}

void clearSpeedSign(Screen& screen) {
  platform::fillBar(screen, kSpeedSignX, kStatusY, 282, 348);
}

}  // namespace playback
