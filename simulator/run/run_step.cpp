#include "simulator/run/run_step.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "simulator/run/rip_mark.h"
#include "simulator/run/run_screen.h"

namespace bug {

void drawRunStart(platform::Screen& screen, Simulation& sim, RunState& run) {
  World& world = sim.world;
  drawRunScreen(screen, sim);
  for (int k = 0; k < world.patchCount && k < kMaxPatches; ++k) {
    drawPatch(screen, world, k, std::sqrt(world.foodPatches[k].size / 3.14159), 7,
              sim.settings.arenaYScale);
  }
  world.drawnBug = world.bug;
  drawBug(screen, run.figure, world.bug, 15, sim.settings.arenaYScale);
  platform::setViewport(screen, 0, 0, 639, 349, false);
  run.plotTime = 0.0;
  run.stepCount = 0;
}

int16_t runStep(platform::Screen& screen, Simulation& sim, RunState& run) {
  if (simulationTick(sim) != 0) {
    drawRipMark(screen);
    return 1;
  }
  run.stepCount = static_cast<int16_t>(run.stepCount + 1);
  RunSettings& settings = sim.settings;
  const bool recording = settings.recordingNumber != 0;
  const bool plotsShown = settings.neuronListShown == 0;

  if (run.stepCount % 2 == 0) {
    if (plotsShown) {
      int8_t scratch[kGraphSlots];
      int8_t* rows = scratch;
      if (recording) {
        RecordingFrame& frame = currentFrame(run.recording);
        // While recording a frame completes every 4 ticks: the step before
        // it is the frame's first plotting step.
        if (run.stepCount % 4 != 0) {
          frame.plotColumn = clampToByte(truncateToInt16(run.plotTime * 100));
          rows = frame.rowsFirst;
        } else {
          rows = frame.rowsSecond;
        }
      }
      plotPoints(screen, sim, run.plotTime, rows);
    } else {
      drawNeuronList(screen, sim);
    }

    const int redrawPeriod = 2 * std::max<int>(settings.displayInterval, 1);
    if (run.stepCount % redrawPeriod == 0) {
      const uint8_t patchFlags = redrawPatches(screen, sim);
      platform::setViewport(screen, 1, 1, 478, 329, false);
      World& world = sim.world;
      drawFigure(screen, run.figure, world.drawnBug, 0);
      world.drawnBug = world.bug;
      drawBug(screen, run.figure, world.bug, 15, settings.arenaYScale);
      if (recording) {
        RecordingFrame& frame = currentFrame(run.recording);
        frame.drawFlags |= patchFlags;
        recordFigure(frame, run.figure, world.bug, world.energy);
      }
      platform::setViewport(screen, 0, 0, 639, 349, false);
      drawEnergyFigure(screen, world.energy);
      if (recording && completeFrame(run.recording, settings, run.iextChanged) != 0) {
        settings.recordingNumber = 0;
        drawHelpWords(screen, 0);
        return 1;
      }
    }

    if (run.stepCount % 200 == 0 && plotsShown) {
      run.plotTime = -timeStep;
      clearPlotSweep(screen, sim);
    }
  }
  run.plotTime += timeStep;
  return 0;
}

}  // namespace bug
