/*
 * Prepares a trial's network for a run by linking connections, then plot slots, then the receiver
 * of the external current, and finally building the two plans that the tick reads. A failure on
 * the way returns before the plans are built, so they stay as they were.
 */
#include "simulator/core/run_linking.h"

#include <string>

namespace bug {

bool linkNetwork(Trial& trial, LinkError& error) {
  Network& net = trial.network;
  if (!linkConnections(net, error)) return false;

  RunSettings& settings = trial.settings;
  for (int g = 0; g < kGraphSlots; ++g) {
    GraphSpec& graphSlot = settings.graphSpecs[g];
    if (graphSlot.kind != kGraphVariable) continue;
    const int16_t slot = findNeuron(net, nameView(graphSlot.neuronName));
    if (slot < 0) {
      error.message = "Graph neuron " + nameText(graphSlot.neuronName) + " for graph " +
                      std::to_string(g + 1) + " not found";
      error.hint = "Press any key and N or G to correct";
      return false;
    }
    graphSlot.neuronIndex = slot;
  }

  const int16_t iextSlot = settings.iextSlot;
  // Reads the index the loop above has just stored; a slot out of range or of another kind gives
  // -1.
  settings.iextNeuron = iextSlot >= 0 && iextSlot < kGraphSlots &&
                                settings.graphSpecs[iextSlot].kind == kGraphVariable
                            ? settings.graphSpecs[iextSlot].neuronIndex
                            : -1;
  buildNetworkPlan(net, trial.plan);
  buildCouplingPlan(net, trial.coupling);
  return true;
}

}  // namespace bug
