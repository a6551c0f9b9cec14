// Networks and arenas built in code, shared by the core tests and the
// benchmarks.
#pragma once

#include <string_view>

#include "simulator/core/simulation.h"

namespace bug::scenes {

// Appends a named neuron with the given membrane; returns its slot.
int16_t addNeuron(Network& net, std::string_view name, float Gmem = 1e-6f, float Cmem = 1e-8f,
                  float Vt = 0.01f, float Fmin = 0.1f, float Gain = 100.0f);
// Appends a connection at the end of the receiver's list; returns its record.
int16_t addConnection(Network& net, int16_t receiver, std::string_view sender, float current,
                      int16_t type = kDirect, std::string_view compound = "",
                      float compoundCurrent = 0.0f, int16_t state = 0);
// Gives the neuron a new intrinsic block; returns it.
IntrinsicCurrent& addIntrinsic(Network& net, int16_t neuron, int16_t isRandom);

// A walking network of 37 neurons and about 150 connections that uses every
// sensory function, every motor output and every connection type.
void buildWalker(Simulation& sim);
// The full tables: 200 neurons and 400 connections.
void buildFullTables(Simulation& sim);
// An arena with three food patches and three blocks, the bug in the middle.
void buildArena(Simulation& sim);

}  // namespace bug::scenes
