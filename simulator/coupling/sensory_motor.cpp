#include "simulator/coupling/sensory_motor.h"

#include <cmath>

#include "simulator/body/geometry.h"
#include "simulator/network/truncate.h"

namespace bug {
namespace {

bool isLeftLeg(int leg) {
  return leg <= 2;
}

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
  return (isLeftLeg(leg) ? angle >= limit : angle <= limit) ? p1 : 0.0f;
}

float legBackwardCurrent(const BodyValues& body, int leg, float p1) {
  const float angle = body.legAngle[leg];
  const float limit = bodyGeometry.backwardLimit[leg];
  return (isLeftLeg(leg) ? angle <= limit : angle >= limit) ? p1 : 0.0f;
}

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
  return std::isfinite(product) ? product : 0.0;
}

int16_t stateFrom(float T, double F) {
  return F > T ? 1 : 0;
}

}  // namespace

int8_t sensorySide(int16_t function, char last) {
  if (function == kAntennaContact) return last == 'L' ? 0 : 1;
  if (function == kOdorStrength) return last == 'L' ? 0 : (last == 'R' ? 1 : 2);
  return 0;
}

MotorKind motorKindOf(const Neuron& neuron, NeuronCoupling coupling) {
  const int16_t type = neuron.motorType;
  if (type == kMotorNone) return MotorKind::none;
  if (type != kMotorForce && neuron.motorSubtype != kStateFoot) return MotorKind::mouth;
  if (coupling.leg == kNoLeg) return MotorKind::none;
  if (type != kMotorForce) return MotorKind::foot;
  switch (neuron.motorSubtype) {
    case kForceForward:
      return MotorKind::forward;
    case kForceLateral:
      return MotorKind::lateral;
    default:
      return MotorKind::backward;
  }
}

namespace {

// One sensory input's current for its function code.
float inputCurrent(Simulation& sim, int16_t code, const SensoryInput& in) {
  BodyValues& body = sim.body;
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
      return energyCurrent(sim.world.energy, in.param1);
    case kMouthContact:
      return mouthContactCurrent(body, in.param1);
    default:
      return 0.0f;
  }
}

// Drives one motor output's body input from the neuron's frequency F.
void drive(Simulation& sim, MotorKind kind, const MotorOutput& out, double F) {
  const int leg = out.leg;
  const float T = out.param;
  switch (kind) {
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

template <int16_t kCode>
void addCurrentsOf(Simulation& sim, const NetworkPlan& plan, double* sum) {
  const SensoryList& list = plan.sensory[kCode];
  for (int k = 0; k < list.count; ++k) {
    const SensoryInput& in = list.inputs[k];
    sum[in.slot] += inputCurrent(sim, kCode, in);
  }
}

template <MotorKind kKind>
void driveAllOf(Simulation& sim, const NetworkPlan& plan) {
  const MotorList& list = plan.motor[static_cast<int>(kKind)];
  const double* F = sim.network.states.F;
  for (int k = 0; k < list.count; ++k) drive(sim, kKind, list.outputs[k], F[list.outputs[k].slot]);
}

}  // namespace

bool givesSensoryCurrent(const Neuron& neuron, NeuronCoupling coupling) {
  const int16_t code = neuron.sensoryFunction;
  if (code <= kSensoryNone || code >= kSensoryCodes) return false;
  const bool needsLeg = code == kLegAngleForward || code == kLegAngleBackward;
  return !needsLeg || coupling.leg != kNoLeg;
}

SensoryInput sensoryInputOf(const Neuron& neuron, NeuronCoupling coupling, int16_t slot) {
  return {slot, coupling.leg, sensorySide(neuron.sensoryFunction, coupling.last),
          neuron.sensoryParam1, neuron.sensoryParam2};
}

MotorOutput motorOutputOf(const Neuron& neuron, NeuronCoupling coupling, int16_t slot) {
  return {slot, coupling.leg, neuron.motorParam};
}

float sensoryCurrent(Simulation& sim, const Neuron& neuron, NeuronCoupling coupling) {
  if (!givesSensoryCurrent(neuron, coupling)) return 0.0f;
  return inputCurrent(sim, neuron.sensoryFunction, sensoryInputOf(neuron, coupling, 0));
}

void applyMotorOutput(Simulation& sim, const Neuron& neuron, NeuronCoupling coupling, double F) {
  drive(sim, motorKindOf(neuron, coupling), motorOutputOf(neuron, coupling, 0), F);
}

void addSensoryCurrents(Simulation& sim, const NetworkPlan& plan, double* sum) {
  addCurrentsOf<kLegAngleForward>(sim, plan, sum);
  addCurrentsOf<kLegAngleBackward>(sim, plan, sum);
  addCurrentsOf<kAntennaContact>(sim, plan, sum);
  addCurrentsOf<kOdorStrength>(sim, plan, sum);
  addCurrentsOf<kEnergyCapacity>(sim, plan, sum);
  addCurrentsOf<kMouthContact>(sim, plan, sum);
}

void applyMotorOutputs(Simulation& sim, const NetworkPlan& plan) {
  driveAllOf<MotorKind::forward>(sim, plan);
  driveAllOf<MotorKind::backward>(sim, plan);
  driveAllOf<MotorKind::lateral>(sim, plan);
  driveAllOf<MotorKind::foot>(sim, plan);
  driveAllOf<MotorKind::mouth>(sim, plan);
}

}  // namespace bug
