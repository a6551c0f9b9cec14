/*
 * Fills a Trial with networks and arenas, built in code or read from text sources. The builders
 * append neurons, connections and intrinsic blocks at the network's own counters, and these refer
 * to one another by index: a neuron holds the head of its connection list, a connection the index
 * of the next. Senders are stored by name, receivers found by slot. The code-built scenes write
 * into the trial as it stands, while loadExample replaces its network and world.
 */
#include "scenes/scenes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "simulator/files/environment_text.h"
#include "simulator/files/network_text.h"

namespace bug::scenes {
namespace {

void setName(char (&target)[kNameSize], std::string_view name) {
  // Zeroing first and copying at most kNameSize - 1 characters keeps a terminating zero; a longer
  // name is cut, so names that differ only past that length become equal.
  std::memset(target, 0, kNameSize);
  std::memcpy(target, name.data(), std::min<size_t>(name.size(), kNameSize - 1));
}

// A neuron name: a letter and a suffix.
std::string named(char prefix, std::string_view rest) {
  std::string name(1, prefix);
  name.append(rest);
  return name;
}

void setMotor(Neuron& n, int16_t type, int16_t subtype, float param) {
  n.motorType = type;
  n.motorSubtype = subtype;
  n.motorParam = param;
}

void setSensory(Neuron& n, int16_t function, float p1, float p2 = 0.0f) {
  n.sensoryFunction = function;
  n.sensoryParam1 = p1;
  n.sensoryParam2 = p2;
}

}  // namespace

int16_t addNeuron(Network& net, std::string_view name, float Gmem, float Cmem, float Vt, float Fmin,
                  float Gain) {
  // Slots follow the order of the calls. Room is the caller's duty: the count must be below
  // kMaxNeurons on entry.
  int16_t slot = net.neuronCount++;
  Neuron& n = net.neurons[slot];
  n = Neuron{};
  setName(n.name, name);
  n.Gmem = Gmem;
  n.Cmem = Cmem;
  n.Vt = Vt;
  n.Fmin = Fmin;
  n.Gain = Gain;
  n.intrinsic = kNoLink;
  n.connections = kNoLink;
  return slot;
}

int16_t addConnection(Network& net, int16_t receiver, std::string_view sender, float current,
                      int16_t type, std::string_view compound, float compoundCurrent,
                      int16_t state) {
  int16_t record = net.connectionCount++;
  Connection& c = net.connectionPool[record];
  c = Connection{};
  setName(c.senderName, sender);
  c.current = current;
  c.type = type;
  setName(c.compoundName, compound);
  c.compoundCurrent = compoundCurrent;
  c.state = state;
  c.next = kNoLink;
  // link points at the index to change, first the neuron's head and then each record's next, so an
  // empty list needs no special case. The new record's next is already kNoLink and ends the list.
  int16_t* link = &net.neurons[receiver].connections;
  while (*link != kNoLink) link = &net.connectionPool[*link].next;
  *link = record;
  return record;
}

IntrinsicCurrent& addIntrinsic(Network& net, int16_t neuron, int16_t isRandom) {
  int16_t record = net.intrinsicCount++;
  IntrinsicCurrent& b = net.intrinsics[record];
  b = IntrinsicCurrent{};
  b.isRandom = isRandom;
  // A neuron links to one block, so a second call for it would replace this link and leave the
  // earlier block counted but unlinked.
  net.neurons[neuron].intrinsic = record;
  return b;
}

void buildFeatureNetwork(Trial& trial) {
  Network& net = trial.network;
  const char* legs[kLegCount] = {"L1", "L2", "L3", "R1", "R2", "R3"};
  // Per leg: a pacemaker, a stance motor neuron (foot and backward force), a
  // swing neuron (forward force) and two angle sensors: 30 neurons.
  for (int leg = 0; leg < kLegCount; ++leg) {
    std::string suffix = legs[leg];
    int16_t pace = addNeuron(net, named('P', suffix));
    // Odd indices (L2, R1, R3) set isRandom and even ones (L1, L3, R2) do not, so each side has
    // both kinds.
    IntrinsicCurrent& b = addIntrinsic(net, pace, leg % 2);
    b.LIC = 6e-9f;
    b.HIC = 15e-9f;
    b.lowParam1 = leg % 2 ? 0.2f : 0.005f;
    b.lowParam2 = 0.5f;
    b.lowParam3 = 10.0f;
    b.highParam1 = 0.1f;
    b.highParam2 = 0.3f;
    // Stance and backward neurons sit above their negative thresholds at rest.
    int16_t stance = addNeuron(net, named('S', suffix), 1e-6f, 1e-8f, -0.005f);
    setMotor(net.neurons[stance], kMotorState, kStateFoot, 0.3f);
    int16_t swing = addNeuron(net, named('W', suffix));
    setMotor(net.neurons[swing], kMotorForce, kForceForward, 4.0f);
    int16_t forward = addNeuron(net, named('F', suffix));
    setSensory(net.neurons[forward], kLegAngleForward, 5e-9f);
    int16_t backward = addNeuron(net, named('B', suffix), 1e-6f, 1e-8f, -0.005f);
    setSensory(net.neurons[backward], kLegAngleBackward, 5e-9f);
    setMotor(net.neurons[backward], kMotorForce, kForceBackward, 6.0f);
    (void)forward;
  }
  // Antennae, odor, energy, mouth, turning: 7 neurons.
  int16_t antL = addNeuron(net, "ANTL");
  setSensory(net.neurons[antL], kAntennaContact, 4e-9f);
  int16_t antR = addNeuron(net, "ANTR");
  setSensory(net.neurons[antR], kAntennaContact, 4e-9f);
  int16_t odorL = addNeuron(net, "ODL");
  setSensory(net.neurons[odorL], kOdorStrength, 1e-7f, 1e-9f);
  int16_t odorR = addNeuron(net, "ODR");
  setSensory(net.neurons[odorR], kOdorStrength, 1e-7f, 1e-9f);
  int16_t hunger = addNeuron(net, "HUNGER");
  setSensory(net.neurons[hunger], kEnergyCapacity, -1e-11f);
  int16_t mouth = addNeuron(net, "MOUTH");
  setSensory(net.neurons[mouth], kMouthContact, 8e-9f);
  setMotor(net.neurons[mouth], kMotorState, kStateMouth, 0.5f);
  int16_t turnL = addNeuron(net, "TURNL1");
  setMotor(net.neurons[turnL], kMotorForce, kForceLateral, 3.0f);

  // Connections: 24 per leg (144) and 8 more, every type.
  for (int leg = 0; leg < kLegCount; ++leg) {
    std::string s = legs[leg];
    // Three further on is the same leg of the other side: L2 (1) gives R2 (4), which gives 7 % 6 =
    // 1, L2 again. next runs around all six, R3 back to L1.
    std::string other = legs[(leg + 3) % 6];
    std::string next = legs[(leg + 1) % 6];
    // Holds only if the network was empty on entry and the first loop adds five neurons per leg in
    // this order. For R1, leg 3, base is 15: PR1 is 15, SR1 16, WR1 17, FR1 18 and BR1 19.
    int16_t base = static_cast<int16_t>(leg * 5);
    int16_t pace = base, stance = base + 1, swing = base + 2, forward = base + 3,
            backward = base + 4;
    addConnection(net, pace, named('B', s), 3e-9f);
    addConnection(net, pace, named('F', s), -3e-9f);
    addConnection(net, pace, named('P', other), -2e-9f);
    addConnection(net, pace, named('P', next), 1e-9f, kModulated, "HUNGER", 1e-9f);
    addConnection(net, stance, named('P', s), -6e-9f);
    addConnection(net, stance, named('B', s), 2e-9f, kGated, named('P', s), -1e-9f, 1);
    addConnection(net, stance, named('W', s), -4e-9f);
    addConnection(net, stance, "ODL", 1e-9f, kModulated, "ODR", -1e-9f);
    addConnection(net, swing, named('P', s), 15e-9f);
    addConnection(net, swing, named('S', s), -3e-9f);
    addConnection(net, swing, named('F', s), -5e-9f, kGated, "ANTL", 1e-9f, 0);
    addConnection(net, swing, named('W', other), -1e-9f);
    addConnection(net, forward, named('W', s), 1e-9f);
    addConnection(net, forward, named('S', s), -1e-9f);
    addConnection(net, forward, named('F', next), 5e-10f, kModulated, "ANTR", 1e-9f);
    addConnection(net, forward, "MOUTH", -1e-9f);
    addConnection(net, backward, named('S', s), 2e-9f);
    addConnection(net, backward, named('W', s), -2e-9f);
    addConnection(net, backward, named('B', other), 1e-9f, kGated, "HUNGER", 1e-9f, 1);
    addConnection(net, backward, "ODR", 1e-9f);
    addConnection(net, pace, named('S', s), -1e-9f);
    addConnection(net, swing, named('B', s), -1e-9f);
    addConnection(net, forward, named('P', s), 1e-9f);
    addConnection(net, backward, named('P', next), -1e-9f);
  }
  addConnection(net, antL, "ODL", 1e-9f);
  addConnection(net, antR, "ODR", 1e-9f);
  addConnection(net, odorL, "ANTR", -2e-9f);
  addConnection(net, odorR, "ANTL", -2e-9f);
  addConnection(net, hunger, "MOUTH", -1e-9f);
  addConnection(net, mouth, "ODL", 2e-9f, kGated, "HUNGER", 1e-9f, 1);
  addConnection(net, turnL, "ANTR", 5e-9f);
  addConnection(net, turnL, "ODR", 2e-9f, kModulated, "ODL", 1e-9f);
}

void buildFullTables(Trial& trial) {
  Network& net = trial.network;
  buildFeatureNetwork(trial);
  const int featureNeurons = net.neuronCount;
  // Fill up with small rings of plain neurons, each with two inputs, until
  // both tables are full.
  for (int i = featureNeurons; i < kMaxNeurons; ++i) {
    addNeuron(net, named('N', std::to_string(i)));
  }
  int receiver = featureNeurons;
  while (net.connectionCount < kMaxConnections) {
    // Each plain neuron listens to the next, the last to the first: with 37 feature neurons and
    // 200 slots, 199 gives (162 + 1) % 163 = 0 and so hears 37.
    int sender = featureNeurons + (receiver - featureNeurons + 1) % (kMaxNeurons - featureNeurons);
    // Starting at 152 connections, slot 37 gets type 152 % 3 = 2 and, 163 connections later, 315 %
    // 3 = 0, so its two inputs differ in type.
    int16_t type = static_cast<int16_t>(net.connectionCount % 3);
    addConnection(net, static_cast<int16_t>(receiver), net.neurons[sender].name, 2e-9f, type,
                  net.neurons[featureNeurons].name, 1e-9f, 1);
    // The 248 connections from 152 to 400 give all 163 plain neurons one input, then slots 37 to
    // 121 a second.
    receiver = receiver + 1 < kMaxNeurons ? receiver + 1 : featureNeurons;
  }
}

void buildArena(Trial& trial) {
  World& world = trial.world;
  world.patchCount = 3;
  world.foodPatches[0] = {300, 300, 1000};
  world.foodPatches[1] = {700, 250, 500};
  world.foodPatches[2] = {600, 750, 2000};
  world.blockCount = 3;
  world.blocks[0] = {100, 600};
  world.blocks[1] = {650, 450};
  world.blocks[2] = {350, 100};
  // Only the centre and heading are set; prepareLegsForRun derives the feet and probe points from
  // them.
  world.bug.x = 480.0f;
  world.bug.y = 420.0f;
  world.bug.heading = 0.5f;
}

std::string exampleSource(std::string_view file) {
  const std::string path = std::string(BUG_SCENES_DIR) + "/" + std::string(file);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Reading through rdbuf does not set the state of in, which tells only of a failed opening; the
  // empty text catches a read that gave nothing. An empty file throws too.
  if (!in || text.str().empty()) throw std::runtime_error("cannot read the scene " + path);
  return text.str();
}

void driveCommandNeuron(Trial& trial, float nA) {
  // Slot 0 is the header's plot slot 1. loadExample leaves both fields alone, so the drive
  // outlasts loading another example.
  trial.settings.iextSlot = 0;
  trial.settings.Iext = nA;
}

void loadExample(Trial& trial, std::string_view name) {
  // The network is replaced before the arena is read: if that read throws, the trial has the new
  // network with its old world and plot slots.
  trial.network = networkFromText(exampleSource(std::string(name) + ".net"));
  const Environment environment = environmentFromText(exampleSource(std::string(name) + ".arena"));
  trial.world = environment.world;
  std::copy(std::begin(environment.graphSpecs), std::end(environment.graphSpecs),
            trial.settings.graphSpecs);
}

}  // namespace bug::scenes
