/*
 * Advances a run by one tick and brings the screen and any open recording up to date. drawRunStart
 * must come first, because runStep erases the figure and compares the patch radii it stored. Plots
 * or neuron names are drawn on even ticks, the arena and energy on redraw steps, where a recording
 * frame is also completed.
 */
#include "simulator/run/run_step.h"

#include <cmath>

#include "platform/graphics.h"
#include "simulator/run/arena_view.h"
#include "simulator/run/rip_mark.h"
#include "simulator/run/run_screen.h"

namespace bug {

void drawRunStart(platform::Screen& screen, const Trial& trial, RunState& run) {
  const World& world = trial.world;
  drawRunScreen(screen, trial, run.settings);
  for (int k = 0; k < world.patchCount && k < kMaxPatches; ++k) {
    // The radius is that of a disc whose area is the patch's size.
    drawPatch(screen, world, k, std::sqrt(world.foodPatches[k].size / kPi), 7, kArenaYScale);
    run.drawnPatchRadius[k] = trial.body.patchRadius[k];
  }
  run.shownBug = world.bug;
  drawBug(screen, run.figure, world.bug, 15, kArenaYScale);
  platform::setViewport(screen, 0, 0, 639, 349, false);
  run.plotTime = 0.0;
  startLiveGait(run.gait, trial);
}

int16_t runStep(platform::Screen& screen, Trial& trial, RunState& run) {
  if (stepTrial(trial) != 0) {
    drawRipMark(screen);
    run.died = true;
    return 1;
  }
  observeLiveGait(run.gait, trial);
  const int16_t stepCount = trial.stepCount;
  const bool recording = run.recordingNumber != 0;
  const bool plotsShown = run.settings.neuronListShown == 0;

  if (stepCount % 2 == 0) {
    if (plotsShown) {
      int8_t scratch[kGraphSlots];
      int8_t* rows = scratch;
      if (recording) {
        RecordingFrame& frame = currentFrame(run.recording);
        // While recording a frame completes every 4 ticks: the step before
        // it is the frame's first plotting step.
        if (stepCount % 4 != 0) {
          frame.plotColumn = clampToByte(truncateToInt16(run.plotTime * 100));
          rows = frame.rowsFirst;
        } else {
          // This tick also completes the frame, so the rows must be stored before completeFrame
          // moves on to the next one.
          rows = frame.rowsSecond;
        }
      }
      plotPoints(screen, trial, run.plotTime, rows);
    } else {
      drawNeuronList(screen, trial.network);
    }

    if (isRedrawStep(stepCount, trial.settings.displayInterval)) {
      const uint8_t patchFlags = redrawPatches(screen, trial, run.drawnPatchRadius);
      setArenaViewport(screen, false);
      const World& world = trial.world;
      // On purpose: "Blocks past the walls and under the bug" (docs/behaviour-on-purpose.md).
      drawFigure(screen, run.figure, run.shownBug, 0);
      run.shownBug = world.bug;
      drawBug(screen, run.figure, world.bug, 15, kArenaYScale);
      if (recording) {
        RecordingFrame& frame = currentFrame(run.recording);
        frame.drawFlags |= patchFlags;
        // Must follow drawBug, which renews the figure whose offsets are stored.
        recordFigure(frame, run.figure, world.bug, world.energy);
      }
      platform::setViewport(screen, 0, 0, 639, 349, false);
      drawEnergyFigure(screen, world.energy);
      if (recording && completeFrame(run.recording, trial.settings, run.iextChanged) != 0) {
        // completeFrame has already closed the file, so only the number and the help text remain
        // to be reset.
        run.recordingNumber = 0;
        drawHelpWords(screen, 0);
        return 1;
      }
    }

    if (stepCount % 200 == 0 && plotsShown) {
      // The addition at the end of the step brings this to 0, so tick 201 starts like tick 1.
      run.plotTime = -timeStep;
      clearPlotSweep(screen, trial.settings.graphSpecs);
    }
  }
  run.plotTime += timeStep;
  return 0;
}

}  // namespace bug
