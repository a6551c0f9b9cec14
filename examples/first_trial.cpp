// A first program on the simulation core: a bug from its two files, 4 nA into
// the neuron of plot slot 1 (the walker's command neuron), 4000 ticks (20
// simulated seconds), then where the bug is. The same run as
//   bugrun NETWORK ARENA --ticks 4000 --seed 1 --iext CMD=4
#include <cstdio>
#include <memory>
#include <string>

#include "simulator/core/trial.h"

int fail(const std::string& message) {
  std::fprintf(stderr, "first_trial: %s\n", message.c_str());
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: first_trial NETWORK.nrn ARENA.env");
  auto trial = std::make_unique<bug::Trial>();
  std::string error;
  if (!bug::loadTrial(*trial, argv[1], argv[2], error)) return fail(error);
  bug::seedRandom(trial->random, 1);
  trial->settings.iextSlot = 0;
  trial->settings.Iext = 4.0f;
  bug::LinkError link;
  if (!bug::startTrial(*trial, link)) return fail(link.message);
  int ticks = 0;
  while (ticks < 4000 && bug::stepTrial(*trial) == 0) ++ticks;
  const bug::BugState& bug = trial->world.bug;
  std::printf("ticks=%d x=%.9g y=%.9g heading=%.9g energy=%.9g\n", ticks, bug.x, bug.y,
              bug.heading, trial->world.energy);
}
