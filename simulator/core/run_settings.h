// The settings of a run that the core reads and that outlive a run: the plot
// slots (their neurons are linked with the network), the redraw interval
// (feeding reads it) and the external current.
#pragma once

#include <cstdint>

#include "simulator/files/graph_spec.h"

namespace bug {

struct RunSettings {
  GraphSpec graphSpecs[kGraphSlots]{};
  int16_t displayInterval = 2;  // the arena is redrawn every 2 x displayInterval ticks
  int16_t iextSlot = -1;        // the plot slot whose neuron receives Iext; -1 none
  float Iext = 0.0f;            // nA, of absolute value below 100
  int16_t iextNeuron = 0;       // the slot that receives Iext, set when linked; -1 none
};

}  // namespace bug
