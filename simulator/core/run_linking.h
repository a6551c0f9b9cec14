// Linking a trial before a run: the connections' and the plot slots' names
// resolved to slots, the neuron that receives the external current chosen,
// and the plans of the update and of the coupling taken.
#pragma once

#include "simulator/core/trial.h"

namespace bug {

// False, with error filled, at the first name that does not resolve, in the
// order connections (by receiving slot and list order), then plot slots.
bool linkNetwork(Trial& trial, LinkError& error);

}  // namespace bug
