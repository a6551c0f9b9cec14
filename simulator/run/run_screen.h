// The run screen: borders, the right panel with five plot bands or the neuron
// list, the status line, and the incremental drawing done between ticks.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "simulator/core/trial.h"
#include "simulator/run/screen_settings.h"

namespace bug {

// Status-line fields.
inline constexpr int kStatusY = 336;
inline constexpr int kHelpWordsX = 226;  // "Menu  Tab:ChgPlots" or the recording note
inline constexpr int kIntervalX = 408;   // figure of "D:%d"
inline constexpr int kEnergyX = 430;

// Enters graphics mode; on failure prints "Graphics Error:%s\n" and ends the
// program with exit status 1.
void startGraphics(platform::Platform& platform);
void drawRunScreen(platform::Screen& screen, const Trial& trial, const ScreenSettings& settings);
// The screen border and the lines above the status line and beside the
// right panel, in colour 15.
void drawScreenLines(platform::Screen& screen);
// The frames of the five plot slots (the playback draws recorded ones).
void drawPlotFrames(platform::Screen& screen, const GraphSpec (&graphSpecs)[kGraphSlots]);
void drawNeuronLegend(platform::Screen& screen);

// The row (3..52 within its band) at which a Variable slot plots the state.
int plotRow(const GraphSpec& graphSlot, const NeuronState& state);
// One column of points at plotTime. rows receives the row of every Variable
// slot; the other entries are left as they are.
void plotPoints(platform::Screen& screen, const Trial& trial, double plotTime,
                int8_t rows[kGraphSlots]);
void drawNeuronList(platform::Screen& screen, const Network& net);
// Redraws the patches whose radius changed since drawnPatchRadius or that
// the mouth touches, and takes their radii; returns the drawFlags bits of the
// recording frame for them.
uint8_t redrawPatches(platform::Screen& screen, const Trial& trial,
                      float (&drawnPatchRadius)[kMaxPatches]);
void clearPlotSweep(platform::Screen& screen, const GraphSpec (&graphSpecs)[kGraphSlots]);

// Clears the right panel and draws the plot frames or the neuron legend,
// whichever neuronListShown selects.
void redrawRightPanel(platform::Screen& screen, const GraphSpec (&graphSpecs)[kGraphSlots],
                      int16_t neuronListShown);
// Status-line updates; each clears its field first.
void drawIntervalFigure(platform::Screen& screen, int16_t displayInterval);
void drawEnergyFigure(platform::Screen& screen, float energy);
void drawHelpWords(platform::Screen& screen, int16_t recordingNumber);
void drawIextLabel(platform::Screen& screen, const RunSettings& settings);
void clearIextLabel(platform::Screen& screen);
// True when iextSlot names a Variable slot.
bool iextLabelShown(const RunSettings& settings);

}  // namespace bug
