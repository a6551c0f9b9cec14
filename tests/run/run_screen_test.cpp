/*
 * Draws parts of the run screen on a blank screen and checks single pixels, text at exact places
 * and the drawing state left behind. The right-hand panel holds either five plot bands, each 66
 * rows high, or the list of neurons with its legend. Below the panel and the arena runs the status
 * line. The plot tests go from the row of one value, through the points and frames of the bands,
 * to the clearing at a new sweep; later tests draw the whole screen, then redraw patches and
 * status fields.
 */
#include "simulator/run/run_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "run_test_support.h"

namespace bug {
namespace {

using test::showsText;
using test::showsTextEndingAt;

TEST(PlotRow, VariablesMapToRowsWithinTheBand) {
  struct Case {
    int16_t variable;
    int16_t scale;
    double value;  // V in volts, F as a fraction, I in amperes (plotted as I x 1e9)
    int row;
  };
  // In the last row the scale is 0: a positive value goes to the top, a negative one to the bottom
  // and zero to the middle, so the sign alone decides.
  const Case cases[] = {
      {kVariableV, 50, 0.050, 3}, {kVariableV, 50, 0.0, 28},   {kVariableV, 50, -0.050, 52},
      {kVariableV, 50, 0.080, 3}, {kVariableF, 50, 0.0, 52},   {kVariableF, 50, 1.0, 3},
      {kVariableF, 50, 0.5, 27},  {kVariableI, 50, 50e-9, 3},  {kVariableI, 100, -20e-9, 33},
      {kVariableV, 0, 0.010, 3},  {kVariableV, 0, -0.010, 52}, {kVariableV, 0, 0.0, 28},
  };
  for (const Case& c : cases) {
    GraphSpec graphSlot{kGraphVariable, "n", 0, c.variable, c.scale};
    NeuronState state{};
    // All three variables get the same value, so the row depends on which one the slot selects and
    // how it is scaled.
    state.V = state.F = state.I = c.value;
    EXPECT_EQ(plotRow(graphSlot, state), c.row) << c.variable << " " << c.scale << " " << c.value;
  }
}

// Band k starts at row 66 * k. A Variable slot marks one point and reports its row in rows; a Gait
// slot marks the lifted feet and leaves its entry alone. R3 is marked near the top of the band and
// L1 near the bottom, matching the labels that drawPlotFrames puts there.
TEST(PlotPoints, VariableAndGaitSlotsMarkTheirBandsInOneColumn) {
  auto sim = test::makeTrial();
  test::addNeuron(*sim, "A");
  test::setVariablePlot(*sim, 1, "A", kVariableV, 50);
  sim->settings.graphSpecs[2].kind = kGraphGait;
  for (int16_t& down : sim->world.bug.footDown) down = 1;
  sim->world.bug.footDown[5] = 0;  // R3 lifted
  sim->world.bug.footDown[0] = 0;  // L1 lifted
  auto screen = test::blankScreen();
  int8_t rows[kGraphSlots] = {-1, -1, -1, -1, -1};
  // The first plot of a sweep comes at plotTime 0.005 and still falls on 538.
  plotPoints(*screen, *sim, static_cast<double>(timeStep), rows);
  EXPECT_EQ(rows[1], 28);
  EXPECT_EQ(rows[2], -1);
  EXPECT_EQ(screen->pixels[66 + 28][538], 15);
  EXPECT_EQ(screen->pixels[132 + 4][538], 15);
  EXPECT_EQ(screen->pixels[132 + 49][538], 15);
  int marks = 0;
  for (int y = 0; y < 350; ++y) marks += screen->pixels[y][538] != 0;
  // One point for the variable and two for the lifted feet; the four feet on the ground leave no
  // mark.
  EXPECT_EQ(marks, 3);
}

TEST(PlotFrames, ValueLabelsFollowScaleAndVariable) {
  auto sim = test::makeTrial();
  test::setVariablePlot(*sim, 0, "Pace", kVariableV, 7);
  test::setVariablePlot(*sim, 1, "Sw", kVariableF, 7);
  test::setVariablePlot(*sim, 2, "Cur", kVariableI, 300);
  sim->settings.graphSpecs[3].kind = kGraphGait;
  auto screen = test::blankScreen();
  drawPlotFrames(*screen, sim->settings.graphSpecs);
  EXPECT_TRUE(showsTextEndingAt(*screen, 532, 4, "7", 3));
  EXPECT_TRUE(showsTextEndingAt(*screen, 532, 46, "-7", 3));
  EXPECT_TRUE(showsTextEndingAt(*screen, 532, 25, "0", 3));
  EXPECT_TRUE(showsText(*screen, 483, 15, "Pace", 3));
  EXPECT_TRUE(showsText(*screen, 483, 35, "V [mV]", 3));
  EXPECT_TRUE(showsTextEndingAt(*screen, 532, 66 + 4, "1", 3));
  EXPECT_TRUE(showsTextEndingAt(*screen, 532, 66 + 46, "0", 3));
  EXPECT_TRUE(showsText(*screen, 483, 66 + 35, "Freq", 3));
  EXPECT_TRUE(showsTextEndingAt(*screen, 532, 132 + 46, "-300", 3));
  EXPECT_TRUE(showsText(*screen, 483, 132 + 35, "I [pA]", 3));
  EXPECT_TRUE(showsText(*screen, 483, 198 + 2, "R3", 3));
  EXPECT_TRUE(showsText(*screen, 483, 198 + 48, "L1", 3));
  EXPECT_TRUE(showsText(*screen, 576, 198 + 58, "sec", 3));
  // Axes, ticks and grid of a Variable band; a Gait band has no ticks.
  EXPECT_EQ(screen->pixels[53][600], 3);
  EXPECT_EQ(screen->pixels[56][537], 3);
  EXPECT_EQ(screen->pixels[28][533], 3);
  // Ten columns right of the axis the line stops at row 55; fifty columns right of it, at 587, it
  // reaches row 56 as a tick.
  EXPECT_EQ(screen->pixels[55][547], 3);
  EXPECT_EQ(screen->pixels[56][547], 0);
  EXPECT_EQ(screen->pixels[56][587], 3);
  EXPECT_EQ(screen->pixels[198 + 28][533], 0);
  EXPECT_EQ(screen->pixels[198 + 53][600], 3);
  // Separators in white; the empty fifth band stays empty.
  EXPECT_EQ(screen->pixels[264][500], 15);
  EXPECT_TRUE(test::regionBlank(*screen, 480, 265, 638, 329));
}

// Column 540 lies off the grid, so the pixel set there stands for an old plot point that must go,
// while column 547 must have its grid line again. Colour 15 is left current, the colour that
// plotted points have.
TEST(PlotSweep, ClearsUsedBandsAndRedrawsTheGrid) {
  auto sim = test::makeTrial();
  test::addNeuron(*sim, "A");
  test::setVariablePlot(*sim, 0, "A", kVariableF, 1);
  auto screen = test::blankScreen();
  platform::setFillStyle(*screen, platform::kEmptyFill, 0);  // as the run screen leaves it
  drawPlotFrames(*screen, sim->settings.graphSpecs);
  screen->pixels[30][540] = 15;
  screen->pixels[66 + 30][540] = 15;  // band 1 is None: left alone
  clearPlotSweep(*screen, sim->settings.graphSpecs);
  EXPECT_EQ(screen->pixels[30][540], 0);
  EXPECT_EQ(screen->pixels[30][547], 3);
  EXPECT_EQ(screen->pixels[66 + 30][540], 15);
  EXPECT_EQ(screen->graphics.colour, 15);
}

// Names fill three columns of 40 rows, 52 pixels apart and 8 pixels a row. Slot 1 has no name and
// takes no place, so n2 follows n0, n41 is the 41st name and opens the second column, and n120 is
// the 120th and ends the third. A frequency of 0.66 already has colour 7, so that colour starts no
// higher than there.
TEST(NeuronList, ShowsAtMost120NamesColouredByFrequency) {
  auto sim = test::makeTrial();
  for (int i = 0; i < 131; ++i) test::addNeuron(*sim, std::string("n").append(std::to_string(i)));
  sim->network.neurons[1].name[0] = 0;  // an unused slot is skipped
  sim->network.states.F[0] = 0.0;
  sim->network.states.F[2] = 0.2;
  sim->network.states.F[3] = 0.5;
  sim->network.states.F[4] = 0.66;
  auto screen = test::blankScreen();
  drawNeuronList(*screen, sim->network);
  EXPECT_TRUE(showsText(*screen, 483, 1, "n0", 1));
  EXPECT_TRUE(showsText(*screen, 483, 9, "n2", 3));
  EXPECT_TRUE(showsText(*screen, 483, 17, "n3", 5));
  EXPECT_TRUE(showsText(*screen, 483, 25, "n4", 7));
  EXPECT_TRUE(showsText(*screen, 483 + 52, 1, "n41", 1));
  EXPECT_TRUE(showsText(*screen, 483 + 104, 8 * 39 + 1, "n120", 1));

  // The 121st named neuron (slot 121) draws nothing: the screen is the same
  // as for a network that ends after the 120th.
  auto shorter = test::makeTrial();
  *shorter = *sim;
  // Slots 0 to 120 without the unnamed slot 1 are exactly the 120 names that fit.
  shorter->network.neuronCount = 121;
  auto reference = test::blankScreen();
  drawNeuronList(*reference, shorter->network);
  EXPECT_EQ(std::memcmp(screen->pixels, reference->pixels, sizeof screen->pixels), 0);
}

// Characters are 8 pixels wide, so each part starts where the one before ends: three blocks from
// 507 take 24 pixels and the next part starts at 531. The byte DB is the full block of code page
// 437. Colours 1, 3, 5 and 7 are those of the names in the list.
TEST(NeuronLegend, ColouredPartsFollowEachOther) {
  auto screen = test::blankScreen();
  drawNeuronLegend(*screen);
  EXPECT_TRUE(showsText(*screen, 483, 322, "F:", 4));
  EXPECT_TRUE(showsText(*screen, 499, 322, "0", 1));
  EXPECT_TRUE(showsText(*screen, 507, 322, "\xDB\xDB\xDB", 3));
  EXPECT_TRUE(showsText(*screen, 531, 322, "1/3", 4));
  EXPECT_TRUE(showsText(*screen, 555, 322, "\xDB\xDB\xDB", 5));
  EXPECT_TRUE(showsText(*screen, 579, 322, "2/3", 4));
  EXPECT_TRUE(showsText(*screen, 603, 322, "\xDB\xDB\xDB", 7));
  EXPECT_TRUE(showsText(*screen, 627, 322, "1", 4));
}

TEST(RunScreen, BordersStatusLineAndIextLabel) {
  auto sim = test::makeTrial();
  test::setVariablePlot(*sim, 2, "Motor", kVariableV, 50);
  sim->settings.iextSlot = 2;
  sim->settings.Iext = 12.5f;
  sim->world.energy = 998.9f;
  auto screen = test::blankScreen();
  drawRunScreen(*screen, *sim, ScreenSettings{});
  EXPECT_EQ(screen->pixels[0][320], 15);
  EXPECT_EQ(screen->pixels[349][320], 15);
  EXPECT_EQ(screen->pixels[330][100], 15);
  EXPECT_EQ(screen->pixels[200][479], 15);
  // The line between arena and panel ends above the status line.
  EXPECT_EQ(screen->pixels[333][479], 0);
  EXPECT_TRUE(showsText(*screen, 10, 336, "Enter:Run  Space:Step  Esc:Menu  Tab:ChgPlots", 3));
  EXPECT_TRUE(showsText(*screen, 392, 336, "D:2", 3));
  EXPECT_TRUE(showsText(*screen, 430, 336, "998", 3));
  EXPECT_TRUE(showsTextEndingAt(*screen, 629, 336, "Iext(Motor)[nA]:12.5", 3));
  // The drawing state is left with a clipping viewport that starts at column 1 and with text
  // justified to the left.
  EXPECT_EQ(screen->graphics.viewport.left, 1);
  EXPECT_TRUE(screen->graphics.viewport.clip);
  EXPECT_EQ(screen->graphics.justifyHorizontal, platform::kLeftText);

  // No label when the chosen slot is no longer a Variable plot.
  sim->settings.graphSpecs[2].kind = kGraphGait;
  screen = test::blankScreen();
  drawRunScreen(*screen, *sim, ScreenSettings{});
  EXPECT_TRUE(test::regionBlank(*screen, 455, 336, 629, 348));
}

TEST(RunScreen, NeuronListPanelShowsTheLegendInsteadOfPlots) {
  auto sim = test::makeTrial();
  test::setVariablePlot(*sim, 0, "A", kVariableV, 50);
  ScreenSettings listShown;
  listShown.neuronListShown = 1;
  auto screen = test::blankScreen();
  drawRunScreen(*screen, *sim, listShown);
  EXPECT_TRUE(showsText(*screen, 483, 322, "F:", 4));
  // Row 66 would hold the separator below the first band and row 53 its axis; slot 0 is a Variable
  // plot, yet neither is drawn.
  EXPECT_EQ(screen->pixels[66][500], 0);
  EXPECT_EQ(screen->pixels[53][600], 0);
}

// The result is a set of bits: 16 << j for a patch j whose radius differs from the drawn one, 2 <<
// j for one redrawn because of mouth contact. A redraw stores the new radius in drawnPatchRadius,
// so the same change is not reported twice.
TEST(RedrawPatches, FlagsTellWhyEachPatchWasRedrawn) {
  auto sim = test::makeTrial();
  World& world = sim->world;
  world.patchCount = 3;
  world.foodPatches[0] = {100, 100, 314};
  world.foodPatches[1] = {400, 400, 314};
  world.foodPatches[2] = {700, 700, 314};
  float drawnPatchRadius[kMaxPatches];
  for (int j = 0; j < 3; ++j) drawnPatchRadius[j] = sim->body.patchRadius[j] = 10;
  auto screen = test::blankScreen();

  EXPECT_EQ(redrawPatches(*screen, *sim, drawnPatchRadius), 0);
  EXPECT_TRUE(test::regionBlank(*screen, 0, 0, 639, 349));

  sim->body.patchRadius[1] = 9.5f;
  EXPECT_EQ(redrawPatches(*screen, *sim, drawnPatchRadius), 32);
  EXPECT_EQ(drawnPatchRadius[1], 9.5f);
  // The patch at (400, 400) has its centre at pixel (200, 145) of the arena, which starts one
  // pixel in from the corner of the screen; 9 pixels to the right is still inside the radius.
  EXPECT_EQ(screen->pixels[1 + 145][1 + 200 + 9], 7);

  sim->body.patchRadius[0] = 9.0f;
  sim->body.mouthContact = 1;
  // Patch 0 has a new radius and gives 16 without its contact bit 2; patches 1 and 2 are redrawn
  // for the contact and give 4 and 8.
  EXPECT_EQ(redrawPatches(*screen, *sim, drawnPatchRadius), 16 | 4 | 8);

  // Mouth contact alone redraws patch 0 with bit 1.
  world.patchCount = 1;
  EXPECT_EQ(redrawPatches(*screen, *sim, drawnPatchRadius), 2);
}

TEST(StatusLine, FieldsAreClearedAndRedrawn) {
  auto screen = test::blankScreen();
  platform::setFillStyle(*screen, platform::kEmptyFill, 0);
  // A long figure comes before a short one, so that a digit left over from 64 or 1000 would show
  // beside the 2 or the 99.
  drawIntervalFigure(*screen, 64);
  drawIntervalFigure(*screen, 2);
  EXPECT_TRUE(showsText(*screen, 408, 336, "2 ", 3));
  EXPECT_TRUE(test::regionBlank(*screen, 416, 336, 425, 348));
  drawEnergyFigure(*screen, 1000.0f);
  drawEnergyFigure(*screen, 99.99f);
  EXPECT_TRUE(showsText(*screen, 430, 336, "99 ", 3));
  EXPECT_EQ(screen->graphics.colour, 7);
  // A number above 0 is shown as that of the recording under way, and 0 brings back the usual
  // words. Column 226 is where the text after "Esc:" starts, so the key names before it stay.
  drawHelpWords(*screen, 10);
  EXPECT_TRUE(showsText(*screen, 226, 336, "Stop  RECORDING:10", 3));
  drawHelpWords(*screen, 0);
  EXPECT_TRUE(showsText(*screen, 226, 336, "Menu  Tab:ChgPlots", 3));
}

}  // namespace
}  // namespace bug
