// The face of the simulation core: one trial is one bug with its network in
// its arena. Make a Trial, fill it (from files with loadTrial, or in code),
// start it, step it, and read its state through the plain fields or
// visitTrialState (trial_state.h). Trials share nothing: any number may run
// side by side, on any threads.
//
//   auto trial = std::make_unique<bug::Trial>();
//   std::string error;
//   if (!bug::loadTrial(*trial, "walker.nrn", "walker.env", error)) ...
//   bug::seedRandom(trial->random, 1);
//   bug::LinkError link;
//   if (!bug::startTrial(*trial, link)) ... link.message
//   while (bug::stepTrial(*trial) == 0) ... trial->world.bug.x
#pragma once

#include <cstdint>
#include <string>

#include "simulator/body/body_cache.h"
#include "simulator/body/body_values.h"
#include "simulator/body/world.h"
#include "simulator/core/perturbations.h"
#include "simulator/core/run_settings.h"
#include "simulator/coupling/coupling_plan.h"
#include "simulator/network/linking.h"
#include "simulator/network/network_plan.h"
#include "simulator/network/random.h"
#include "simulator/network/records.h"

namespace bug {

struct Trial {
  Network network;             // the neurons, their connections and states
  World world = startWorld();  // the arena, the bug and its energy
  BodyValues body{};           // what passes between body and network
  RunSettings settings;        // plot slots, redraw interval, external current
  Random random;               // the source of the random intrinsic durations
  int16_t stepCount = 0;       // steps since the run started; wraps after 32767

  // The perturbations acting in the coming tick (none unless an experiment
  // sets them), and what the last tick observed: whether a probe point (an
  // antenna or rear tip) met a wall or block. No tick reads it back.
  Perturbations perturbations;
  bool touched = false;

  // Taken from the network and the body when the trial starts, and read by
  // every tick: the network as the update walks it, its coupling to the
  // body, and the body's stored results. A plan taken from other counts is
  // taken anew by the next tick.
  NetworkPlan plan;
  CouplingPlan coupling;
  BodyCache bodyCache;
};

// Reads the neuron file and the environment file into the trial. False, with
// a one-line message naming the file, when one cannot be read; the trial is
// then as it was for that file.
bool loadTrial(Trial& trial, const std::string& networkPath, const std::string& environmentPath,
               std::string& error);

// Starts a run: links the names (false, with error filled, when one does not
// resolve; nothing after the linking has then happened), resets the
// intrinsic blocks, sets up the body, resets the neuron states, and takes the
// bug as of the start as the last redrawn one.
bool startTrial(Trial& trial, LinkError& error);

// One step: the tick, then the step count and, at every redraw step, the
// copy of the bug that feeding compares with. Returns 1 when the bug has
// died in the tick (the count is then unchanged), else 0.
int16_t stepTrial(Trial& trial);

// The steps at which the arena is redrawn: every 2 x displayInterval steps.
bool isRedrawStep(int16_t stepCount, int16_t displayInterval);

}  // namespace bug
