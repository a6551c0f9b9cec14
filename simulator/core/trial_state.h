// Every field of a run's state, listed once: what a tick changes and what the
// next tick reads back. The state hash, the CSV trajectory and the tests'
// comparisons all walk this list, so a field added here reaches all of them.
// Parameters (neurons, connections, blocks, settings) and the caches derived
// from them are not state: a tick does not change them.
#pragma once

#include <cstdint>

#include "simulator/common/conversions.h"
#include "simulator/core/trial.h"

namespace bug {

// A field as the visitor sees it. Fields of the trajectory are the ones a
// CSV row shows; per-neuron fields carry their slot, per-leg arrays have one
// entry per leg.
struct StateField {
  const char* name;
  bool trajectory = false;
  int16_t slot = -1;  // the neuron's slot for per-neuron fields, else -1
};

// Calls visit(field, value) for every field, in a fixed order: the bug and
// the energy, the bug as last drawn, the food patches, the body values, every
// neuron slot below the count, every intrinsic block below the count, the
// random state, the step count. value is a scalar or a fixed array of
// scalars.
template <typename Visitor>
void visitTrialState(const Trial& trial, Visitor&& visit) {
  const World& world = trial.world;
  const BugState& bug = world.bug;
  visit(StateField{"x", true}, bug.x);
  visit(StateField{"y", true}, bug.y);
  visit(StateField{"heading", true}, bug.heading);
  visit(StateField{"energy", true}, world.energy);
  visit(StateField{"foot", true}, bug.footDown);
  visit(StateField{"footX"}, bug.footX);
  visit(StateField{"footY"}, bug.footY);
  visit(StateField{"antennaTipX"}, bug.antennaTipX);
  visit(StateField{"antennaTipY"}, bug.antennaTipY);
  visit(StateField{"rearTipX"}, bug.rearTipX);
  visit(StateField{"rearTipY"}, bug.rearTipY);
  visit(StateField{"mouthX", true}, bug.mouthX);
  visit(StateField{"mouthY", true}, bug.mouthY);
  visit(StateField{"mouthState"}, bug.mouthState);

  const BugState& drawn = world.drawnBug;
  visit(StateField{"drawn.x"}, drawn.x);
  visit(StateField{"drawn.y"}, drawn.y);
  visit(StateField{"drawn.heading"}, drawn.heading);
  visit(StateField{"drawn.footDown"}, drawn.footDown);
  visit(StateField{"drawn.footX"}, drawn.footX);
  visit(StateField{"drawn.footY"}, drawn.footY);
  visit(StateField{"drawn.antennaTipX"}, drawn.antennaTipX);
  visit(StateField{"drawn.antennaTipY"}, drawn.antennaTipY);
  visit(StateField{"drawn.rearTipX"}, drawn.rearTipX);
  visit(StateField{"drawn.rearTipY"}, drawn.rearTipY);
  visit(StateField{"drawn.mouthX"}, drawn.mouthX);
  visit(StateField{"drawn.mouthY"}, drawn.mouthY);
  visit(StateField{"drawn.mouthState"}, drawn.mouthState);

  for (const FoodPatch& patch : world.foodPatches) {
    visit(StateField{"patch.x"}, patch.x);
    visit(StateField{"patch.y"}, patch.y);
    visit(StateField{"patch.size"}, patch.size);
  }

  const BodyValues& body = trial.body;
  visit(StateField{"forwardForce"}, body.forwardForce);
  visit(StateField{"backwardForce"}, body.backwardForce);
  visit(StateField{"lateralForce"}, body.lateralForce);
  visit(StateField{"prevFootDown"}, body.prevFootDown);
  visit(StateField{"legAngle"}, body.legAngle);
  visit(StateField{"antennaContact"}, body.antennaContact);
  visit(StateField{"contactAngle"}, body.contactAngle);
  visit(StateField{"contactHold"}, body.contactHold);
  visit(StateField{"heldContactAngle"}, body.heldContactAngle);
  visit(StateField{"antennaOdor"}, body.antennaOdor);
  visit(StateField{"mouthOdor"}, body.mouthOdor);
  visit(StateField{"mouthContact"}, body.mouthContact);
  visit(StateField{"patchRadius"}, body.patchRadius);

  const Network& net = trial.network;
  const NeuronStates& s = net.states;
  for (int i = 0; i < countInUse(net.neuronCount, kMaxNeurons); ++i) {
    const int16_t slot = static_cast<int16_t>(i);
    visit(StateField{"V", true, slot}, s.V[i]);
    visit(StateField{"Vprev", false, slot}, s.Vprev[i]);
    visit(StateField{"F", true, slot}, s.F[i]);
    visit(StateField{"Fprev", false, slot}, s.Fprev[i]);
    visit(StateField{"I", true, slot}, s.I[i]);
  }
  for (int k = 0; k < countInUse(net.intrinsicCount, kMaxIntrinsics); ++k) {
    const IntrinsicCurrent& b = net.intrinsics[k];
    visit(StateField{"inHigh"}, b.inHigh);
    visit(StateField{"timer"}, b.timer);
    visit(StateField{"phaseDuration"}, b.phaseDuration);
  }
  visit(StateField{"random"}, trial.random.state);
  visit(StateField{"stepCount"}, trial.stepCount);
}

// A field added to one of these records must be listed above; their sizes
// make the build fail until this list is looked at again.
static_assert(sizeof(BugState) == 96, "list the new field of BugState in visitTrialState");
static_assert(sizeof(BodyValues) == 232, "list the new field of BodyValues in visitTrialState");
static_assert(sizeof(World) == 256, "list the new field of World in visitTrialState");
static_assert(sizeof(NeuronStates) == 5 * sizeof(double) * kMaxNeurons,
              "list the new quantity of NeuronStates in visitTrialState");

}  // namespace bug
