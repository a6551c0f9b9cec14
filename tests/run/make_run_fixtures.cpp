// Writes the network and arena that the run's end-to-end test loads with R:
// make_run_fixtures DIR writes DIR/walker.net and DIR/walker.env.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "scenes/scenes.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"

// Builds the trial in memory, arena first, then neurons and plots, and saves it as two files. Exit
// status 0 means that both were written; a wrong argument count or a failed write gives 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_run_fixtures DIR\n");
    return 1;
  }
  auto sim = std::make_unique<bug::Trial>();
  bug::scenes::buildArena(*sim);
  bug::Network& net = sim->network;
  // A bug that walks forward and turns right, and a pacemaker to plot.
  bug::Neuron& push =
      net.neurons[bug::scenes::addNeuron(net, "PUSHL1", 1e-6f, 1e-8f, -0.01f, 0.5f)];
  push.motorType = bug::kMotorForce;
  push.motorSubtype = bug::kForceBackward;
  push.motorParam = 2000;
  bug::Neuron& turn =
      net.neurons[bug::scenes::addNeuron(net, "TURNL1", 1e-6f, 1e-8f, -0.01f, 0.5f)];
  turn.motorType = bug::kMotorForce;
  turn.motorSubtype = bug::kForceLateral;
  turn.motorParam = 40;
  const int16_t pace = bug::scenes::addNeuron(net, "PACE");
  bug::IntrinsicCurrent& block = bug::scenes::addIntrinsic(net, pace, 0);
  block.HIC = 5e-8f;
  block.lowParam1 = 0.01f;
  block.lowParam2 = 0.2f;
  block.highParam1 = 0.1f;
  bug::scenes::addConnection(net, 1, "PACE", 1e-8f);

  // The plots are part of the settings and are saved in walker.env, not with the network. The last
  // number is the plot's scale, so the band for PACE's V spans -50 to 50 mV.
  bug::GraphSpec* graphs = sim->settings.graphSpecs;
  graphs[0] = {bug::kGraphVariable, "PACE", 0, bug::kVariableV, 50};
  graphs[1] = {bug::kGraphVariable, "PACE", 0, bug::kVariableF, 1};
  graphs[2] = {bug::kGraphGait, "", 0, 0, 0};
  graphs[3] = {bug::kGraphVariable, "TURNL1", 0, bug::kVariableI, 100};

  const std::string dir = argv[1];
  // The writers report failure by a non-empty message. The arena is written after the network has
  // succeeded, so the first error is the one shown, and a failure there leaves walker.net behind.
  std::string error = bug::writeNeuronFile(dir + "/walker.net", net);
  if (error.empty())
    error = bug::writeEnvironmentFile(dir + "/walker.env", sim->world, sim->settings.graphSpecs);
  if (!error.empty()) {
    std::fprintf(stderr, "make_run_fixtures: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
