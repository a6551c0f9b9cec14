/*
 * Converts body values into input currents for neurons, and firing frequencies into leg forces,
 * foot states and the mouth state. The classifying functions decide from a neuron's parameters and
 * its name's coupling which list it belongs to and what the list entry holds. Each tick then walks
 * those lists, sensory ones before the membranes are integrated and motor ones after. The
 * single-neuron functions go through the same inputCurrent and drive, so both paths follow the
 * same rules.
 */
#include "simulator/coupling/sensory_motor.h"

#include <cmath>

#include "simulator/body/geometry.h"
#include "simulator/common/conversions.h"

namespace bug {
namespace {

bool isLeftLeg(int leg) {
  return leg <= 2;
}

// Holds a contact beyond the moment of touch. The first call that finds contact stores the angle
// and sets the hold to 100; the next 100 calls count it down and return the current for the stored
// angle, whatever the antenna does meanwhile. Only at 0 is the contact looked at again. The hold
// belongs to the side, not the neuron, so with two neurons on one side each call takes one off and
// the hold lasts about half as many ticks.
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

float legForwardCurrent(const BodyValues& body, int leg, float p1) {
  const float angle = body.legAngle[leg];
  const float limit = bodyGeometry.forwardLimit[leg];
  // Legs 0 to 2 and legs 3 to 5 compare in opposite directions. Reaching the limit exactly counts
  // on both sides, and the current is all of p1 or nothing.
  return (isLeftLeg(leg) ? angle >= limit : angle <= limit) ? p1 : 0.0f;
}

float legBackwardCurrent(const BodyValues& body, int leg, float p1) {
  const float angle = body.legAngle[leg];
  const float limit = bodyGeometry.backwardLimit[leg];
  return (isLeftLeg(leg) ? angle <= limit : angle >= limit) ? p1 : 0.0f;
}

float odorCurrent(const BodyValues& body, int side, float p1, float p2) {
  // Sides 0 and 1 index the antennae; 2 stands for the mouth, which has a single value outside
  // that array.
  const float odor = side < 2 ? body.antennaOdor[side] : body.mouthOdor;
  // p1 scales the odor and p2 is subtracted afterwards, so the current can be negative: odor 2, p1
  // 3 and p2 10 give -4.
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
  // The test covers the not-a-number that infinity times a frequency of 0 yields, as well as an
  // infinite product.
  return std::isfinite(product) ? product : 0.0;
}

int16_t stateFrom(float T, double F) {
  // The comparison is strict: a frequency equal to the threshold gives 0.
  return F > T ? 1 : 0;
}

}  // namespace

// For antenna contact any last letter but L means the right side, while for odor a letter other
// than L or R means the mouth. Other functions do not use the side and get 0.
int8_t sensorySide(int16_t function, char last) {
  if (function == kAntennaContact) return last == 'L' ? 0 : 1;
  if (function == kOdorStrength) return last == 'L' ? 0 : (last == 'R' ? 1 : 2);
  return 0;
}

MotorKind motorKindOf(const Neuron& neuron, NeuronCoupling coupling) {
  const int16_t type = neuron.motorType;
  if (type == kMotorNone) return MotorKind::none;
  // The mouth is settled before the leg is checked, because it needs none. From here on a neuron
  // whose name gives no leg has no motor output, so leg can index the per-leg arrays.
  if (type != kMotorForce && neuron.motorSubtype != kStateFoot) return MotorKind::mouth;
  if (coupling.leg == kNoLeg) return MotorKind::none;
  if (type != kMotorForce) return MotorKind::foot;
  switch (neuron.motorSubtype) {
    case kForceForward:
      return MotorKind::forward;
    case kForceLateral:
      return MotorKind::lateral;
    // A force subtype that is neither forward nor lateral counts as backward.
    default:
      return MotorKind::backward;
  }
}

namespace {

// One sensory input's current for its function code.
float inputCurrent(BodyValues& body, float energy, int16_t code, const SensoryInput& in) {
  switch (code) {
    case kLegAngleForward:
      return legForwardCurrent(body, in.leg, in.param1);
    case kLegAngleBackward:
      return legBackwardCurrent(body, in.leg, in.param1);
    case kAntennaContact:
      return antennaContactCurrent(body, in.side, in.param1);
    case kOdorStrength:
      return odorCurrent(body, in.side, in.param1, in.param2);
    case kEnergyCapacity:
      return energyCurrent(energy, in.param1);
    case kMouthContact:
      return mouthContactCurrent(body, in.param1);
    default:
      return 0.0f;
  }
}

// Drives one motor output's body input from the neuron's frequency F.
void drive(BodyValues& body, BugState& bug, MotorKind kind, const MotorOutput& out, double F) {
  const int leg = out.leg;
  const float T = out.param;
  switch (kind) {
    case MotorKind::none:
      break;
    case MotorKind::forward:
      // The value is assigned, not added. When several neurons drive the same leg and kind, the
      // last one in the list, which has the highest slot, decides.
      body.forwardForce[leg] = force(T, F);
      break;
    case MotorKind::backward:
      body.backwardForce[leg] = force(T, F);
      break;
    case MotorKind::lateral:
      body.lateralForce[leg] = force(T, F);
      break;
    case MotorKind::foot:
      bug.footDown[leg] = stateFrom(T, F);
      break;
    case MotorKind::mouth:
      bug.mouthState = stateFrom(T, F);
      break;
  }
}

template <int16_t kCode>
void addCurrentsOf(const CouplingPlan& plan, BodyValues& body, float energy, double* sum) {
  const SensoryList& list = plan.sensory[kCode];
  for (int k = 0; k < list.count; ++k) {
    const SensoryInput& in = list.inputs[k];
    // Adds to what the synaptic, intrinsic and external currents have already put into the sum.
    sum[in.slot] += inputCurrent(body, energy, kCode, in);
  }
}

template <MotorKind kKind>
void driveAllOf(const CouplingPlan& plan, const double* F, BodyValues& body, BugState& bug) {
  const MotorList& list = plan.motor[static_cast<int>(kKind)];
  for (int k = 0; k < list.count; ++k) {
    drive(body, bug, kKind, list.outputs[k], F[list.outputs[k].slot]);
  }
}

}  // namespace

bool givesSensoryCurrent(const Neuron& neuron, NeuronCoupling coupling) {
  const int16_t code = neuron.sensoryFunction;
  // Codes outside the table give no current, and this check must stay ahead of any use of the code
  // as an index into the lists.
  if (code <= kSensoryNone || code >= kSensoryCodes) return false;
  const bool needsLeg = code == kLegAngleForward || code == kLegAngleBackward;
  // The leg angle functions index arrays by leg, so a neuron whose name gives none is refused
  // here.
  return !needsLeg || coupling.leg != kNoLeg;
}

SensoryInput sensoryInputOf(const Neuron& neuron, NeuronCoupling coupling, int16_t slot) {
  return {slot, coupling.leg, sensorySide(neuron.sensoryFunction, coupling.last),
          neuron.sensoryParam1, neuron.sensoryParam2};
}

MotorOutput motorOutputOf(const Neuron& neuron, NeuronCoupling coupling, int16_t slot) {
  return {slot, coupling.leg, neuron.motorParam};
}

float sensoryCurrent(BodyValues& body, float energy, const Neuron& neuron) {
  const NeuronCoupling coupling = couplingOf(neuron.name);
  if (!givesSensoryCurrent(neuron, coupling)) return 0.0f;
  // The slot is passed as 0 because inputCurrent does not read it. For an antenna contact neuron
  // this call also advances the side's hold, so an extra call shortens it.
  return inputCurrent(body, energy, neuron.sensoryFunction, sensoryInputOf(neuron, coupling, 0));
}

void applyMotorOutput(BodyValues& body, BugState& bug, const Neuron& neuron, double F) {
  const NeuronCoupling coupling = couplingOf(neuron.name);
  // A neuron without a motor output has the kind none, for which drive does nothing.
  drive(body, bug, motorKindOf(neuron, coupling), motorOutputOf(neuron, coupling, 0), F);
}

// Goes through the functions one at a time, each list in slot order. Since a neuron has one
// sensory function, it receives at most one of these currents per tick.
void addSensoryCurrents(const CouplingPlan& plan, BodyValues& body, float energy, double* sum) {
  addCurrentsOf<kLegAngleForward>(plan, body, energy, sum);
  addCurrentsOf<kLegAngleBackward>(plan, body, energy, sum);
  addCurrentsOf<kAntennaContact>(plan, body, energy, sum);
  addCurrentsOf<kOdorStrength>(plan, body, energy, sum);
  addCurrentsOf<kEnergyCapacity>(plan, body, energy, sum);
  addCurrentsOf<kMouthContact>(plan, body, energy, sum);
}

// Writes only the body inputs that some neuron in the lists drives; a foot or mouth state without
// one keeps its value.
void applyMotorOutputs(const CouplingPlan& plan, const double* F, BodyValues& body, BugState& bug) {
  driveAllOf<MotorKind::forward>(plan, F, body, bug);
  driveAllOf<MotorKind::backward>(plan, F, body, bug);
  driveAllOf<MotorKind::lateral>(plan, F, body, bug);
  driveAllOf<MotorKind::foot>(plan, F, body, bug);
  driveAllOf<MotorKind::mouth>(plan, F, body, bug);
}

}  // namespace bug
