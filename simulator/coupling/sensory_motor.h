// The coupling between neurons and body: the sensory current a neuron
// receives from a body quantity, and the body input its motor output drives.
#pragma once

#include <cstdint>

#include "simulator/body/body_values.h"
#include "simulator/body/world.h"
#include "simulator/coupling/coupling_plan.h"
#include "simulator/coupling/sensory_motor_names.h"
#include "simulator/network/records.h"

namespace bug {

// The body input a neuron's motor output drives, with the fallbacks of the
// codes: a FORCE subtype other than Forward and Lateral drives Backward, a
// type other than NONE and FORCE acts as STATE, a STATE subtype other than
// Foot drives the mouth. A leg output whose name gives no leg drives nothing.
MotorKind motorKindOf(const Neuron& neuron, NeuronCoupling coupling);

// The side a sensory function reads from the name's last character: for
// ANTENNA CONTACT the antenna, 0 for 'L' and 1 otherwise; for ODOR STRENGTH
// 0 and 1 for the antennae of 'L' and 'R', 2 for the mouth otherwise.
int8_t sensorySide(int16_t function, char last);

// Whether the neuron's sensory function gives a current: a known code, and a
// leg from the name for the LEG ANGLE functions.
bool givesSensoryCurrent(const Neuron& neuron, NeuronCoupling coupling);
// The neuron's sensory function and motor output as the tick applies them.
SensoryInput sensoryInputOf(const Neuron& neuron, NeuronCoupling coupling, int16_t slot);
MotorOutput motorOutputOf(const Neuron& neuron, NeuronCoupling coupling, int16_t slot);

// Amperes; reads the body values and the energy and, for ANTENNA CONTACT,
// counts down or takes the side's contact hold.
float sensoryCurrent(BodyValues& body, float energy, const Neuron& neuron);

// Drives at most one body input from the neuron's new frequency F: a leg
// force, or a foot or mouth state of the bug.
void applyMotorOutput(BodyValues& body, BugState& bug, const Neuron& neuron, double F);

// The same for every neuron of the plan: the sensory currents are added to
// sum (per slot), the motor outputs applied from the frequencies F (per
// slot), each kind in slot order.
void addSensoryCurrents(const CouplingPlan& plan, BodyValues& body, float energy, double* sum);
void applyMotorOutputs(const CouplingPlan& plan, const double* F, BodyValues& body, BugState& bug);

}  // namespace bug
