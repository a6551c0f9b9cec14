#include "simulator/network/sensory_motor.h"

#include <cmath>

#include "simulator/body/geometry.h"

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
  return static_cast<float>(double(body.heldContactAngle[side]) * p1);
}

}  // namespace

float sensoryCurrent(Simulation& sim, const Neuron& neuron, NeuronCoupling coupling) {
  BodyValues& body = sim.body;
  const float p1 = neuron.sensoryParam1;
  switch (neuron.sensoryFunction) {
    case kLegAngleForward: {
      const int leg = coupling.leg;
      if (leg == kNoLeg) return 0.0f;
      float angle = body.legAngle[leg];
      float limit = bodyGeometry.forwardLimit[leg];
      bool reached = isLeftLeg(leg) ? angle >= limit : angle <= limit;
      return reached ? p1 : 0.0f;
    }
    case kLegAngleBackward: {
      const int leg = coupling.leg;
      if (leg == kNoLeg) return 0.0f;
      float angle = body.legAngle[leg];
      float limit = bodyGeometry.backwardLimit[leg];
      bool reached = isLeftLeg(leg) ? angle <= limit : angle >= limit;
      return reached ? p1 : 0.0f;
    }
    case kAntennaContact:
      return antennaContactCurrent(body, coupling.last == 'L' ? 0 : 1, p1);
    case kOdorStrength: {
      const char last = coupling.last;
      float odor = last == 'L'   ? body.antennaOdor[0]
                   : last == 'R' ? body.antennaOdor[1]
                                 : body.mouthOdor;
      return static_cast<float>(double(odor) * p1 - double(neuron.sensoryParam2));
    }
    case kEnergyCapacity:
      return static_cast<float>(double(sim.world.energy) * p1);
    case kMouthContact:
      return body.mouthContact != 0 ? p1 : 0.0f;
    default:
      return 0.0f;
  }
}

void applyMotorOutput(Simulation& sim, const Neuron& neuron, NeuronCoupling coupling, double F) {
  const int16_t type = neuron.motorType;
  if (type == kMotorNone) return;
  const double T = neuron.motorParam;
  if (type != kMotorForce && neuron.motorSubtype != kStateFoot) {
    sim.world.bug.mouthState = F > T ? 1 : 0;
    return;
  }
  const int leg = coupling.leg;
  if (leg == kNoLeg) return;
  if (type != kMotorForce) {
    sim.world.bug.footDown[leg] = F > T ? 1 : 0;
    return;
  }
  // An infinite multiplier (only a damaged file holds one) drives no force.
  double force = T * F;
  if (!std::isfinite(force)) force = 0.0;
  switch (neuron.motorSubtype) {
    case kForceForward:
      sim.body.forwardForce[leg] = force;
      break;
    case kForceLateral:
      sim.body.lateralForce[leg] = force;
      break;
    default:
      sim.body.backwardForce[leg] = force;
      break;
  }
}

}  // namespace bug
