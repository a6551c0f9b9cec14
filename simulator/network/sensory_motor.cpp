/*
 * Turns body quantities into input currents for neurons, and neuron frequencies into body inputs.
 * Two routes share the same small current and output helpers: one takes a single neuron and works
 * out its role on the spot, the other walks the lists of a NetworkPlan, grouped by sensory code or
 * motor kind. Antenna contact is the one source whose reading changes state, a hold counter per
 * side in the body values, so an extra read shortens the hold.
 */
#include "simulator/network/sensory_motor.h"

#include <cmath>

#include "simulator/body/geometry.h"
#include "simulator/network/truncate.h"

namespace bug {
namespace {

bool isLeftLeg(int leg) {
  return leg <= 2;
}

// Stretches a touch over many reads. The read that finds contact latches the angle and sets the
// hold to 100; the next 100 reads count down and reuse that angle whatever the antenna does, and
// only then is contact looked at again. One touch thus gives current for 101 reads.
float antennaContactCurrent(BodyValues& body, int side, float p1) {
  if (body.contactHold[side] != 0) {
    --body.contactHold[side];
  } else if (body.antennaContact[side] == 0) {
    return 0.0f;
  } else {
    body.contactHold[side] = 100;
    body.heldContactAngle[side] = body.contactAngle[side];
  }
  return narrowToFloat(double(body.heldContactAngle[side]) * p1);
}

// All or nothing: p1 once the angle is at or past the limit, else 0. Legs 0 to 2 reach the forward
// limit from below and the others from above, so the comparison is mirrored; legBackwardCurrent
// uses the opposite pair.
float legForwardCurrent(const BodyValues& body, int leg, float p1) {
  const float angle = body.legAngle[leg];
  const float limit = bodyGeometry.forwardLimit[leg];
  return (isLeftLeg(leg) ? angle >= limit : angle <= limit) ? p1 : 0.0f;
}

float legBackwardCurrent(const BodyValues& body, int leg, float p1) {
  const float angle = body.legAngle[leg];
  const float limit = bodyGeometry.backwardLimit[leg];
  return (isLeftLeg(leg) ? angle <= limit : angle >= limit) ? p1 : 0.0f;
}

// Sides 0 and 1 read the antennas, 2 the mouth. p2 is subtracted as an offset, so a weak odor
// gives a negative current.
float odorCurrent(const BodyValues& body, int side, float p1, float p2) {
  const float odor = side < 2 ? body.antennaOdor[side] : body.mouthOdor;
  return narrowToFloat(double(odor) * p1 - double(p2));
}

float energyCurrent(float energy, float p1) {
  return narrowToFloat(double(energy) * p1);
}

float mouthContactCurrent(const BodyValues& body, float p1) {
  return body.mouthContact != 0 ? p1 : 0.0f;
}

// An infinite multiplier (only a damaged file holds one) drives no force.
double force(float T, double F) {
  const double product = T * F;
  // Infinity times a zero frequency is NaN, which this test also turns into 0.
  return std::isfinite(product) ? product : 0.0;
}

// The comparison is strict: F equal to T gives 0.
int16_t stateFrom(float T, double F) {
  return F > T ? 1 : 0;
}

}  // namespace

// Contact has no mouth variant, so every last letter but L means the right side; for odor, a
// letter other than L or R selects the mouth.
int8_t sensorySide(int16_t function, char last) {
  if (function == kAntennaContact) return last == 'L' ? 0 : 1;
  if (function == kOdorStrength) return last == 'L' ? 0 : (last == 'R' ? 1 : 2);
  return 0;
}

MotorKind motorKindOf(const Neuron& neuron, NeuronCoupling coupling) {
  const int16_t type = neuron.motorType;
  if (type == kMotorNone) return MotorKind::none;
  // Tested before the leg, because the mouth needs none.
  if (type != kMotorForce && neuron.motorSubtype != kStateFoot) return MotorKind::mouth;
  // The kinds below index per-leg arrays, so a neuron without a leg must stop here.
  if (coupling.leg == kNoLeg) return MotorKind::none;
  if (type != kMotorForce) return MotorKind::foot;
  switch (neuron.motorSubtype) {
    case kForceForward:
      return MotorKind::forward;
    case kForceLateral:
      return MotorKind::lateral;
    // Any other force subtype, unknown values included, counts as backward.
    default:
      return MotorKind::backward;
  }
}

float sensoryCurrent(Simulation& sim, const Neuron& neuron, NeuronCoupling coupling) {
  BodyValues& body = sim.body;
  const float p1 = neuron.sensoryParam1;
  switch (neuron.sensoryFunction) {
    case kLegAngleForward:
      return coupling.leg == kNoLeg ? 0.0f : legForwardCurrent(body, coupling.leg, p1);
    case kLegAngleBackward:
      return coupling.leg == kNoLeg ? 0.0f : legBackwardCurrent(body, coupling.leg, p1);
    case kAntennaContact:
      return antennaContactCurrent(body, sensorySide(kAntennaContact, coupling.last), p1);
    case kOdorStrength:
      return odorCurrent(body, sensorySide(kOdorStrength, coupling.last), p1, neuron.sensoryParam2);
    case kEnergyCapacity:
      return energyCurrent(sim.world.energy, p1);
    case kMouthContact:
      return mouthContactCurrent(body, p1);
    default:
      return 0.0f;
  }
}

void applyMotorOutput(Simulation& sim, const Neuron& neuron, NeuronCoupling coupling, double F) {
  const int leg = coupling.leg;
  const float T = neuron.motorParam;
  switch (motorKindOf(neuron, coupling)) {
    case MotorKind::none:
      break;
    case MotorKind::forward:
      sim.body.forwardForce[leg] = force(T, F);
      break;
    case MotorKind::backward:
      sim.body.backwardForce[leg] = force(T, F);
      break;
    case MotorKind::lateral:
      sim.body.lateralForce[leg] = force(T, F);
      break;
    case MotorKind::foot:
      sim.world.bug.footDown[leg] = stateFrom(T, F);
      break;
    case MotorKind::mouth:
      sim.world.bug.mouthState = stateFrom(T, F);
      break;
  }
}

// Adds to what sum already holds, indexed by neuron slot. Each entry in the contact list takes its
// own step of its side's hold, so the lists should be walked once per tick.
void addSensoryCurrents(Simulation& sim, const NetworkPlan& plan, double* sum) {
  BodyValues& body = sim.body;
  auto each = [&](int16_t code, auto current) {
    const SensoryList& list = plan.sensory[code];
    for (int k = 0; k < list.count; ++k) {
      const SensoryInput& in = list.inputs[k];
      sum[in.slot] += current(in);
    }
  };
  each(kLegAngleForward,
       [&](const SensoryInput& in) { return legForwardCurrent(body, in.leg, in.param1); });
  each(kLegAngleBackward,
       [&](const SensoryInput& in) { return legBackwardCurrent(body, in.leg, in.param1); });
  each(kAntennaContact,
       [&](const SensoryInput& in) { return antennaContactCurrent(body, in.side, in.param1); });
  each(kOdorStrength,
       [&](const SensoryInput& in) { return odorCurrent(body, in.side, in.param1, in.param2); });
  each(kEnergyCapacity,
       [&](const SensoryInput& in) { return energyCurrent(sim.world.energy, in.param1); });
  each(kMouthContact, [&](const SensoryInput& in) { return mouthContactCurrent(body, in.param1); });
}

// Outputs are assigned, not summed: if two entries of a list share a leg, the later one wins. An
// input without an entry keeps its old value.
void applyMotorOutputs(Simulation& sim, const NetworkPlan& plan) {
  const double* F = sim.network.states.F;
  auto each = [&](MotorKind kind, auto apply) {
    const MotorList& list = plan.motor[static_cast<int>(kind)];
    for (int k = 0; k < list.count; ++k) {
      const MotorOutput& out = list.outputs[k];
      apply(out.leg, out.param, F[out.slot]);
    }
  };
  BodyValues& body = sim.body;
  BugState& bug = sim.world.bug;
  each(MotorKind::forward,
       [&](int leg, float T, double F) { body.forwardForce[leg] = force(T, F); });
  each(MotorKind::backward,
       [&](int leg, float T, double F) { body.backwardForce[leg] = force(T, F); });
  each(MotorKind::lateral,
       [&](int leg, float T, double F) { body.lateralForce[leg] = force(T, F); });
  each(MotorKind::foot, [&](int leg, float T, double F) { bug.footDown[leg] = stateFrom(T, F); });
  each(MotorKind::mouth, [&](int, float T, double F) { bug.mouthState = stateFrom(T, F); });
}

}  // namespace bug
