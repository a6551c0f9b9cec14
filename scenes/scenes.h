// The shared scenes of the tests, the benchmarks and the examples: the
// example bugs (the text sources beside this file, which the build also
// compiles into build/examples/ for the simulator), and networks and arenas
// built in code.
#pragma once

#include <string>
#include <string_view>

#include "simulator/core/trial.h"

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

// An example bug ("walker", "explorer", "forager"): its network and its
// arena with the plot slots, read from their text sources. Throws
// std::runtime_error when a source cannot be read.
void loadExample(Trial& trial, std::string_view name);
// The text of one source file of the scenes, such as "walker.net".
std::string exampleSource(std::string_view file);
// Drives the command neuron of an example bug (the neuron of plot slot 1,
// CMD) with nA nanoamperes from the next run on: 4 nA walks the walker in a
// tripod gait.
void driveCommandNeuron(Trial& trial, float nA);

// A network of 37 neurons and about 150 connections that uses every sensory
// function, every motor output and every connection type: six legs with
// pacemakers, antennae, odor, energy and mouth.
void buildFeatureNetwork(Trial& trial);
// The full tables: the feature network, then plain neurons and connections
// up to 200 neurons and 400 connections.
void buildFullTables(Trial& trial);
// An arena with three food patches and three blocks, the bug in the middle.
void buildArena(Trial& trial);

}  // namespace bug::scenes
