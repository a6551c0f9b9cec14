/*
 * Paints the run screen: borders, the arena's blocks, a right panel split into bands 66 rows high,
 * and the status line. drawRunScreen lays down the starting picture; the other functions then
 * replace single fields or add points while the run goes on. Panel and status-line coordinates
 * count from the corner of the whole screen, so a caller must leave the arena viewport before
 * drawing there. Colour, fill style and text alignment are kept by the screen between calls, and
 * the clearing functions count on the empty fill in colour 0 that drawRunScreen sets last.
 */
#include "simulator/run/run_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics.h"
#include "simulator/run/arena_view.h"
#include "simulator/run/bug_drawing.h"

namespace bug {

namespace {

using platform::Screen;

constexpr int kBandHeight = 66;
constexpr int kPanelLeft = 480;
constexpr int kPanelRight = 638;
constexpr int kPanelBottom = 329;

// Text beyond 63 characters is cut off; the result is copied into a string before the buffer goes
// out of scope.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

void clearRectangle(Screen& screen, int left, int top, int right, int bottom) {
  platform::fillBar(screen, left, top, right, bottom);
}

// Lines stand 10 columns apart, a tenth of the sweep. Those at 587 and 637, which are 50 and 100
// columns right of the axis, reach one row lower to mark the half and the full second.
void drawGrid(Screen& screen, int top) {
  for (int x = 547; x <= 637; x += 10) {
    const int bottom = (x == 587 || x == 637) ? top + 56 : top + 55;
    platform::drawLine(screen, x, top + 3, x, bottom);
  }
}

void drawAxes(Screen& screen, int top) {
  platform::drawLine(screen, 537, top + 53, 637, top + 53);
  platform::drawLine(screen, 537, top + 3, 537, top + 56);
}

void drawTimeLabels(Screen& screen, int top) {
  platform::drawTextXY(screen, 538, top + 58, "0");
  platform::drawTextXY(screen, 576, top + 58, "sec");
  platform::drawTextXY(screen, 630, top + 58, "1");
}

void drawVariableFrame(Screen& screen, const GraphSpec& graphSlot, int top) {
  drawAxes(screen, top);
  for (int row : {3, 28, 53}) platform::drawLine(screen, 533, top + row, 537, top + row);
  for (int row : {8, 13, 18, 23, 33, 38, 43, 48}) {
    platform::drawLine(screen, 535, top + row, 537, top + row);
  }
  drawGrid(screen, top);
  drawTimeLabels(screen, top);
  platform::setTextJustify(screen, platform::kRightText, platform::kTopText);
  if (graphSlot.variable == kVariableF) {
    platform::drawTextXY(screen, 532, top + 4, "1");
    platform::drawTextXY(screen, 532, top + 46, "0");
  } else {
    platform::drawTextXY(screen, 532, top + 4, format("%d", graphSlot.scale));
    platform::drawTextXY(screen, 532, top + 46, format("%d", -graphSlot.scale));
    platform::drawTextXY(screen, 532, top + 25, "0");
  }
  // Later text counts on left alignment, so the right alignment of the scale figures must not
  // outlast them.
  platform::setTextJustify(screen, platform::kLeftText, platform::kTopText);
  platform::drawTextXY(screen, 483, top + 15, nameText(graphSlot.neuronName));
  const char* unit = graphSlot.variable == kVariableV   ? "V [mV]"
                     : graphSlot.variable == kVariableI ? "I [pA]"
                                                        : "Freq";
  platform::drawTextXY(screen, 483, top + 35, unit);
}

// The label rows follow plotPoints, which puts a leg's points at row 49 - 9 * leg: leg 0 at 49
// beside L1 (48), leg 5 at 4 beside R3 (2). Change both together.
void drawGaitFrame(Screen& screen, int top) {
  static constexpr struct {
    const char* label;
    int row;
  } kLegRows[] = {{"R3", 2}, {"R2", 11}, {"R1", 20}, {"L3", 29}, {"L2", 38}, {"L1", 48}};
  for (const auto& leg : kLegRows) platform::drawTextXY(screen, 483, top + leg.row, leg.label);
  drawTimeLabels(screen, top);
  drawAxes(screen, top);
  drawGrid(screen, top);
}

// The Iext label, right-aligned at the end of the status line.
void drawIextText(Screen& screen, const RunSettings& settings) {
  // iextSlot indexes graphSpecs unchecked, so it must name a slot by now; drawRunScreen asks
  // iextLabelShown first. The colour is the caller's choice.
  platform::setTextJustify(screen, platform::kRightText, platform::kTopText);
  platform::drawTextXY(screen, 629, kStatusY,
                       format("Iext(%s)[nA]:%-.1f",
                              nameText(settings.graphSpecs[settings.iextSlot].neuronName).c_str(),
                              static_cast<double>(settings.Iext)));
  platform::setTextJustify(screen, platform::kLeftText, platform::kTopText);
}

}  // namespace

void startGraphics(platform::Platform& platform) {
  const int result = platform::enterGraphicsMode(platform);
  if (result != 0) {
    // Graphics mode is left first so that the message goes to the text screen. std::exit does not
    // unwind the callers, so destructors of their local objects do not run.
    platform::leaveGraphicsMode(platform);
    std::printf("Graphics Error:%s\n", platform::graphicsErrorMessage(result));
    std::fflush(stdout);
    std::exit(1);
  }
}

bool iextLabelShown(const RunSettings& settings) {
  // The range tests come first: iextSlot is -1 after the label has been cleared and must not reach
  // the array.
  return settings.iextSlot >= 0 && settings.iextSlot < kGraphSlots &&
         settings.graphSpecs[settings.iextSlot].kind == kGraphVariable;
}

void drawScreenLines(Screen& screen) {
  platform::setColour(screen, 15);
  platform::drawLine(screen, 0, 0, 639, 0);
  platform::drawLine(screen, 0, 0, 0, 349);
  platform::drawLine(screen, 639, 0, 639, 349);
  platform::drawLine(screen, 0, 349, 639, 349);
  platform::drawLine(screen, 0, 330, 639, 330);
  platform::drawLine(screen, 479, 0, 479, 329);
}

void drawRunScreen(Screen& screen, const Trial& trial, const ScreenSettings& screenSettings) {
  const RunSettings& settings = trial.settings;
  drawScreenLines(screen);
  if (screenSettings.neuronListShown == 0) {
    drawPlotFrames(screen, settings.graphSpecs);
  } else {
    drawNeuronLegend(screen);
  }
  platform::setColour(screen, 3);
  platform::drawTextXY(screen, 10, kStatusY, "Enter:Run  Space:Step  Esc:Menu  Tab:ChgPlots");
  platform::drawTextXY(screen, 392, kStatusY, format("D:%d", settings.displayInterval));
  platform::drawTextXY(screen, kEnergyX, kStatusY,
                       format("%d", truncateToInt16(trial.world.energy)));
  if (iextLabelShown(settings)) drawIextText(screen, settings);
  // The arena viewport stays set on return: drawRunStart draws the patches and the bug in it, then
  // goes back to the whole screen.
  setArenaViewport(screen, true);
  drawBlocks(screen, trial.world, kArenaYScale);
  platform::setTextJustify(screen, platform::kLeftText, platform::kTopText);
  platform::setFillStyle(screen, platform::kEmptyFill, 0);
}

void drawPlotFrames(Screen& screen, const GraphSpec (&graphSpecs)[kGraphSlots]) {
  platform::setColour(screen, 15);
  // Draws only the lines between bands (66, 132, 198, 264 for five slots); the line at 330 belongs
  // to drawScreenLines.
  for (int y = kBandHeight; y < kGraphSlots * kBandHeight; y += kBandHeight) {
    platform::drawLine(screen, 479, y, 639, y);
  }
  platform::setColour(screen, 3);
  for (int k = 0; k < kGraphSlots; ++k) {
    const GraphSpec& graphSlot = graphSpecs[k];
    if (graphSlot.kind == kGraphVariable) {
      drawVariableFrame(screen, graphSlot, kBandHeight * k);
    } else if (graphSlot.kind == kGraphGait) {
      drawGaitFrame(screen, kBandHeight * k);
    }
  }
}

// The colours 3, 5 and 7 between the figures, and 1 for the "0", are those drawNeuronList gives to
// the same ranges of F, so the two must change together.
void drawNeuronLegend(Screen& screen) {
  static constexpr char kBlocks[] = "\xDB\xDB\xDB";
  static constexpr struct {
    uint8_t colour;
    const char* text;
  } kParts[] = {{4, "F:"},    {1, "0"},   {3, kBlocks}, {4, "1/3"},
                {5, kBlocks}, {4, "2/3"}, {7, kBlocks}, {4, "1"}};
  platform::setTextJustify(screen, platform::kLeftText, platform::kTopText);
  platform::moveTo(screen, 483, 322);
  for (const auto& part : kParts) {
    platform::setColour(screen, part.colour);
    platform::drawText(screen, part.text);
  }
}

int plotRow(const GraphSpec& graphSlot, const NeuronState& state) {
  int row;
  if (graphSlot.variable == kVariableF) {
    row = 52 - truncateToInt16(state.F * 50);
  } else {
    // On purpose: "RIP and the I plot" (docs/behaviour-on-purpose.md).
    const double value = graphSlot.variable == kVariableV ? state.V * 1000 : state.I * 1e9;
    // A scale of 0 (only possible from a file) puts positive values at the
    // top, negative ones at the bottom and 0 (or NaN) in the middle.
    row = 28 - truncateToInt16(25 * value / graphSlot.scale);
  }
  // Full negative scale would give row 53, the time axis. The limits are also the rows
  // clearPlotSweep wipes, so no point survives a sweep.
  return std::clamp(row, 3, 52);
}

void plotPoints(Screen& screen, const Trial& trial, double plotTime, int8_t rows[kGraphSlots]) {
  // Adding 0.5 rounds to the nearest column, so a summed time just under a whole hundredth does
  // not slip one column left.
  const int x = 538 + truncateToInt16(plotTime * 100 + 0.5);
  for (int k = 0; k < kGraphSlots; ++k) {
    const GraphSpec& graphSlot = trial.settings.graphSpecs[k];
    const int top = kBandHeight * k;
    if (graphSlot.kind == kGraphVariable) {
      if (graphSlot.neuronIndex < 0 || graphSlot.neuronIndex >= kMaxNeurons) continue;
      const int row = plotRow(graphSlot, neuronState(trial.network, graphSlot.neuronIndex));
      rows[k] = static_cast<int8_t>(row);
      platform::putPixel(screen, x, top + row, 15);
    } else if (graphSlot.kind == kGraphGait) {
      for (int leg = 0; leg < kLegCount; ++leg) {
        // A point marks a foot that is off the ground; a foot that is down leaves a gap.
        if (trial.world.bug.footDown[leg] == 0)
          platform::putPixel(screen, x, top + 49 - 9 * leg, 15);
      }
    }
  }
}

void drawNeuronList(Screen& screen, const Network& net) {
  int column = 0;
  int row = 0;
  const int count = std::min<int>(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    const Neuron& neuron = net.neurons[i];
    // Unnamed neurons take up no place in the list.
    if (neuron.name[0] == 0) continue;
    const double f = net.states.F[i];
    const uint8_t colour = f == 0 ? 1 : f < 0.33 ? 3 : f < 0.66 ? 5 : 7;
    platform::setColour(screen, colour);
    platform::drawTextXY(screen, 483 + 52 * column, 8 * row + 1, nameText(neuron.name));
    // Fills three columns of 40 names from the top down; the last row starts at 8 * 39 + 1 = 313,
    // above the legend at 322. Names after the 120th are not shown.
    if (row < 39) {
      ++row;
    } else if (column < 2) {
      row = 0;
      ++column;
    } else {
      break;
    }
  }
}

uint8_t redrawPatches(Screen& screen, const Trial& trial, float (&drawnPatchRadius)[kMaxPatches]) {
  const World& world = trial.world;
  const BodyValues& body = trial.body;
  uint8_t flags = 0;
  setArenaViewport(screen, true);
  for (int j = 0; j < world.patchCount && j < kMaxPatches; ++j) {
    const bool changed = drawnPatchRadius[j] != body.patchRadius[j];
    // A nonzero mouthContact lets every patch through, changed or not.
    if (!changed && body.mouthContact == 0) continue;
    // Erasing needs the radius last drawn, since a smaller disc in colour 7 would leave the old
    // rim standing.
    drawPatch(screen, world, j, drawnPatchRadius[j], 0, kArenaYScale);
    drawnPatchRadius[j] = body.patchRadius[j];
    drawPatch(screen, world, j, body.patchRadius[j], 7, kArenaYScale);
    // A changed radius and a mere repaint set different bits: for patch 0 they are 16 and 2.
    flags |= changed ? 1 << (j + 4) : 1 << (j + 1);
  }
  return flags;
}

void clearPlotSweep(Screen& screen, const GraphSpec (&graphSpecs)[kGraphSlots]) {
  for (int k = 0; k < kGraphSlots; ++k) {
    if (graphSpecs[k].kind == kGraphNone) continue;
    const int top = kBandHeight * k;
    // The wipe stops short of the axes at column 537 and row 53 but cuts through the grid, which
    // is therefore drawn again.
    clearRectangle(screen, 538, top + 3, 638, top + 52);
    platform::setColour(screen, 3);
    drawGrid(screen, top);
  }
  platform::setColour(screen, 15);
}

// The cleared area lies inside the border lines. In list mode only the legend appears here; the
// names follow with the next even step, when runStep calls drawNeuronList.
void redrawRightPanel(Screen& screen, const GraphSpec (&graphSpecs)[kGraphSlots],
                      int16_t neuronListShown) {
  clearRectangle(screen, kPanelLeft, 1, kPanelRight, kPanelBottom);
  if (neuronListShown == 0) {
    drawPlotFrames(screen, graphSpecs);
  } else {
    drawNeuronLegend(screen);
  }
}

void drawIntervalFigure(Screen& screen, int16_t displayInterval) {
  clearRectangle(screen, kIntervalX, kStatusY, 425, 348);
  platform::setColour(screen, 3);
  platform::drawTextXY(screen, kIntervalX, kStatusY, format("%d ", displayInterval));
}

void drawEnergyFigure(Screen& screen, float energy) {
  clearRectangle(screen, kEnergyX, kStatusY, 454, 348);
  platform::setColour(screen, 3);
  platform::drawTextXY(screen, kEnergyX, kStatusY, format("%d", truncateToInt16(energy)));
  platform::setColour(screen, 7);
}

// Column 226 is where the text after "Esc:" begins (10 + 27 characters of 8), so the line reads
// "Esc:Menu" or "Esc:Stop" without redrawing the key names.
void drawHelpWords(Screen& screen, int16_t recordingNumber) {
  clearRectangle(screen, kHelpWordsX, kStatusY, 370, 348);
  platform::setColour(screen, 3);
  platform::drawTextXY(screen, kHelpWordsX, kStatusY,
                       recordingNumber != 0 ? format("Stop  RECORDING:%d", recordingNumber)
                                            : std::string("Menu  Tab:ChgPlots"));
}

void clearIextLabel(Screen& screen) {
  clearRectangle(screen, 455, kStatusY, 629, 348);
}

// Sets no colour of its own; readIextSetting selects colour 3 beforehand.
void drawIextLabel(Screen& screen, const RunSettings& settings) {
  clearIextLabel(screen);
  drawIextText(screen, settings);
}

}  // namespace bug
