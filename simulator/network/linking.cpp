/*
 * Readies a network's tables for a run: connection names become slot indices, and intrinsic blocks
 * and neuron states return to their start values. linkConnections looks names up through
 * findNeuron and stores the indices in the connection records, where buildNetworkPlan reads them,
 * so it has to run before the plan is taken. The two resets write other fields and do not depend
 * on the lookup.
 */
#include "simulator/network/linking.h"

#include <cmath>
#include <cstdio>

#include "simulator/common/conversions.h"
#include "simulator/network/random_duration.h"

namespace bug {
namespace {

bool fail(LinkError& error, const char* format, const std::string& first,
          const std::string& second) {
  char text[128];
  std::snprintf(text, sizeof text, format, first.c_str(), second.c_str());
  error.message = text;
  error.hint = "Press any key and N to correct";
  return false;
}

}  // namespace

int16_t findNeuron(const Network& net, std::string_view wanted) {
  const int count = countInUse(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    const char(&name)[kNameSize] = net.neurons[i].name;
    // Unnamed slots are passed over, so an empty wanted name gives -1 rather than a free slot.
    if (name[0] != '\0' && nameView(name) == wanted) return static_cast<int16_t>(i);
  }
  return -1;
}

bool linkConnections(Network& net, LinkError& error) {
  const int count = countInUse(net.neuronCount, kMaxNeurons);
  for (int r = 0; r < count; ++r) {
    const Neuron& receiver = net.neurons[r];
    if (receiver.name[0] == '\0') continue;
    int16_t link = receiver.connections;
    // The cast turns a negative link into a large value, so one comparison ends the walk on either
    // side of the pool; the walked count stops a list that loops back on itself.
    for (int walked = 0; static_cast<uint16_t>(link) < kMaxConnections && walked < kMaxConnections;
         ++walked) {
      Connection& c = net.connectionPool[link];
      const int16_t sender = findNeuron(net, nameView(c.senderName));
      if (sender < 0) {
        return fail(error, "Sending neuron %s for neuron %s not found", nameText(c.senderName),
                    nameText(receiver.name));
      }
      c.senderIndex = sender;
      if (c.type != kDirect) {
        const int16_t compound = findNeuron(net, nameView(c.compoundName));
        if (compound < 0) {
          return fail(error, "Compound neuron %s for neuron %s not found", nameText(c.compoundName),
                      nameText(receiver.name));
        }
        c.compoundIndex = compound;
      }
      link = c.next;
    }
  }
  return true;
}

void resetIntrinsicCurrents(Network& net, Random& random) {
  const int count = countInUse(net.intrinsicCount, kMaxIntrinsics);
  for (int i = 0; i < count; ++i) {
    IntrinsicCurrent& b = net.intrinsics[i];
    b.inHigh = 0;
    b.timer = 0.0f;
    // A block with isRandom 0 needs no duration here, since addIntrinsicCurrent works it out on
    // each low tick.
    if (b.isRandom == 1) b.phaseDuration = randomDuration(random, b.lowParam1, b.lowParam2);
  }
}

void resetNeuronStates(Network& net) {
  NeuronStates& s = net.states;
  const int count = countInUse(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    // A threshold that is no number (only a damaged file holds one) starts
    // the membrane at rest instead.
    const float Vt = net.neurons[i].Vt;
    s.V[i] = std::isfinite(Vt) ? Vt : 0.0;
    s.F[i] = 0.0;
    // Equal to V, so that the first tick sees no upward crossing of Vt.
    s.Vprev[i] = s.V[i];
    s.I[i] = 0.0;
  }
}

}  // namespace bug
