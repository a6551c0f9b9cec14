/*
 * Loads a trial from its two files, starts it and steps it. Starting links the names first and
 * touches the rest of the state only when that succeeds. Stepping runs the tick, advances the
 * count and, on redraw steps, refreshes the copy of the bug kept in drawnBug.
 */
#include "simulator/core/trial.h"

#include <algorithm>

#include "simulator/core/run_linking.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"

namespace bug {

namespace {

// The reader's message for a file that does not open names the file already.
std::string messageNaming(const std::string& path, const ReadResult& result) {
  return result.status == ReadStatus::cannotOpen ? result.message : path + ": " + result.message;
}

}  // namespace

bool loadTrial(Trial& trial, const std::string& networkPath, const std::string& environmentPath,
               std::string& error) {
  const ReadResult network = readNeuronFile(networkPath, trial.network);
  if (network.status != ReadStatus::ok) {
    error = messageNaming(networkPath, network);
    return false;
  }
  // The network has already been read into the trial at this point, so a failure here leaves the
  // new network beside the old environment.
  const ReadResult environment =
      readEnvironmentFile(environmentPath, trial.world, trial.settings.graphSpecs);
  if (environment.status != ReadStatus::ok) {
    error = messageNaming(environmentPath, environment);
    return false;
  }
  return true;
}

// On purpose: "A run carries on from the last one" (docs/behaviour-on-purpose.md).
bool startTrial(Trial& trial, LinkError& error) {
  if (!linkNetwork(trial, error)) return false;
  resetIntrinsicCurrents(trial.network, trial.random);
  prepareBodyForRun(trial);
  resetNeuronStates(trial.network);
  trial.world.drawnBug = trial.world.bug;
  trial.stepCount = 0;
  return true;
}

bool isRedrawStep(int16_t stepCount, int16_t displayInterval) {
  // An interval below 1 counts as 1. With an interval of 2 the steps 4, 8 and 12 qualify; with 0,
  // each even step does. The product is computed as int, so a large interval does not overflow.
  return stepCount % 2 == 0 && stepCount % (2 * std::max<int>(displayInterval, 1)) == 0;
}

int16_t stepTrial(Trial& trial) {
  if (simulationTick(trial) != 0) return 1;
  // The sum is computed as int and narrowed back, so 32767 is followed by -32768.
  trial.stepCount = static_cast<int16_t>(trial.stepCount + 1);
  // On purpose: "Feeding follows the redraw" (docs/behaviour-on-purpose.md).
  if (isRedrawStep(trial.stepCount, trial.settings.displayInterval)) {
    trial.world.drawnBug = trial.world.bug;
  }
  return 0;
}

}  // namespace bug
