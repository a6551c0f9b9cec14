// The update's loops over many neurons or inputs. Each is built for every
// vector width the processor may offer and the widest it has is taken at load
// time; every variant gives bit for bit the results of the plain loop, since
// each element sees the same IEEE operations in the same order.
#pragma once

#include "simulator/network/network_plan.h"
#include "simulator/network/records.h"

namespace bug {

// The previous frequencies, into the states and the plan's sources. A slot at
// or beyond the neuron count that a connection names gives its stored Fprev.
void saveFrequencies(NeuronStates& states, NetworkPlan& plan);

// The currents of the GATED and MODULATED inputs: the sender's frequency of
// the previous tick times the connection's current, then the compound
// neuron's effect.
void computeCompoundInputs(NetworkPlan& plan);

// Every named neuron's synaptic current, summed in list order, into the
// plan's inputSum.
void sumSynapticCurrents(NetworkPlan& plan);

// Membrane, input current and frequency of every named neuron from its total
// current in plan.inputSum.
void integrateMembranes(NeuronStates& states, const NetworkPlan& plan);

}  // namespace bug
