/*
 * Resolves the names stored in a network to slot numbers before a run, and puts intrinsic currents
 * and neuron states at their starting values. Connections are linked first, then the plot slots,
 * then the neuron that receives the external current, because that choice copies an index the plot
 * slots have just been given. The network plan is built last, from the resolved indices. A name
 * that does not resolve ends the linking at once with the error filled, and the indices written up
 * to then stay written.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "simulator/network/random_duration.h"
#include "simulator/network/truncate.h"
#include "simulator/core/simulation.h"

namespace bug {
namespace {

// A stored name as text: at most kNameSize bytes, up to the terminator.
std::string nameText(const char (&name)[kNameSize]) {
  // A name that fills all kNameSize bytes has no terminator, so the length is bounded here and not
  // left to the string constructor.
  return std::string(name, strnlen(name, kNameSize));
}

// The lowest named slot whose name equals the wanted one, or -1.
int16_t findNeuron(const Network& net, const char (&wanted)[kNameSize]) {
  const size_t length = strnlen(wanted, kNameSize);
  const int count = countInUse(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    const char(&name)[kNameSize] = net.neurons[i].name;
    // Lengths are compared before bytes, so a name that is only the beginning of another does not
    // match. Empty slots are passed over, which means an empty wanted name gives -1.
    if (name[0] != '\0' && strnlen(name, kNameSize) == length &&
        std::memcmp(name, wanted, length) == 0) {
      return static_cast<int16_t>(i);
    }
  }
  return -1;
}

bool fail(LinkError& error, const char* format, const std::string& first, const std::string& second,
          const char* hint) {
  char text[128];
  // snprintf cuts the text at 127 characters plus the terminator, so long names shorten the
  // message and cannot overrun the buffer.
  std::snprintf(text, sizeof text, format, first.c_str(), second.c_str());
  error.message = text;
  error.hint = hint;
  return false;
}

}  // namespace

bool linkNetwork(Simulation& sim, LinkError& error) {
  Network& net = sim.network;
  const int count = countInUse(net.neuronCount, kMaxNeurons);
  const char* neuronHint = "Press any key and N to correct";
  for (int r = 0; r < count; ++r) {
    const Neuron& receiver = net.neurons[r];
    if (receiver.name[0] == '\0') continue;
    int16_t link = receiver.connections;
    // The cast turns a negative link into a large number (-1 becomes 65535), so one comparison
    // ends the walk at either side of the pool. The walked count ends it too when the list loops
    // back on itself.
    for (int walked = 0; static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections;
         ++walked) {
      Connection& c = net.connectionPool[link];
      int16_t sender = findNeuron(net, c.senderName);
      if (sender < 0) {
        return fail(error, "Sending neuron %s for neuron %s not found", nameText(c.senderName),
                    nameText(receiver.name), neuronHint);
      }
      c.senderIndex = sender;
      // Only connections of another type than kDirect name a compound neuron; for a direct one
      // compoundIndex keeps its old value.
      if (c.type != kDirect) {
        int16_t compound = findNeuron(net, c.compoundName);
        if (compound < 0) {
          return fail(error, "Compound neuron %s for neuron %s not found", nameText(c.compoundName),
                      nameText(receiver.name), neuronHint);
        }
        c.compoundIndex = compound;
      }
      link = c.next;
    }
  }

  RunSettings& settings = sim.settings;
  for (int g = 0; g < kGraphSlots; ++g) {
    GraphSpec& graphSlot = settings.graphSpecs[g];
    if (graphSlot.kind != kGraphVariable) continue;
    int16_t slot = findNeuron(net, graphSlot.neuronName);
    if (slot < 0) {
      error.message = "Graph neuron " + nameText(graphSlot.neuronName) + " for graph " +
                      std::to_string(g + 1) + " not found";
      error.hint = "Press any key and N or G to correct";
      return false;
    }
    graphSlot.neuronIndex = slot;
  }

  const int16_t iextSlot = settings.iextSlot;
  // The external current goes to the neuron of the chosen plot slot. A slot number out of range,
  // or a slot that plots no variable, gives -1. This reads neuronIndex, so it has to follow the
  // loop above.
  settings.iextNeuron = iextSlot >= 0 && iextSlot < kGraphSlots &&
                                settings.graphSpecs[iextSlot].kind == kGraphVariable
                            ? settings.graphSpecs[iextSlot].neuronIndex
                            : -1;
  buildNetworkPlan(net, sim.plan);
  return true;
}

void resetIntrinsicCurrents(Simulation& sim) {
  Network& net = sim.network;
  const int count = countInUse(net.intrinsicCount, kMaxIntrinsics);
  for (int i = 0; i < count; ++i) {
    IntrinsicCurrent& b = net.intrinsics[i];
    b.inHigh = 0;
    b.timer = 0.0f;
    // Only random blocks draw here, in block order, so the generator's state after the reset
    // depends on how many there are. Other blocks keep their phaseDuration.
    if (b.isRandom == 1) b.phaseDuration = randomDuration(sim.random, b.lowParam1, b.lowParam2);
  }
}

void resetNeuronStates(Simulation& sim) {
  Network& net = sim.network;
  const int count = countInUse(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    NeuronStates& s = net.states;
    // A threshold that is no number (only a damaged file holds one) starts
    // the membrane at rest instead.
    const float Vt = net.neurons[i].Vt;
    s.V[i] = std::isfinite(Vt) ? Vt : 0.0;
    s.F[i] = 0.0;
    // Vprev takes the value just stored in V, so both start equal.
    s.Vprev[i] = s.V[i];
    s.I[i] = 0.0;
  }
}

}  // namespace bug
