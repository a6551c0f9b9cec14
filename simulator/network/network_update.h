// One step of the network: every named neuron sums its synaptic, intrinsic,
// external and sensory currents, integrates its membrane over one time step,
// computes its firing frequency and applies its motor output.
#pragma once

#include "simulator/core/simulation.h"

namespace bug {

// Bounds that keep a neuron's state finite whatever its parameters: the
// membrane voltage (volts) and the total input current (amperes) are held
// within plus and minus these values, and a NaN becomes 0.
inline constexpr double kVoltageLimit = 1e6;
inline constexpr double kCurrentLimit = 1e6;

void updateNetwork(Simulation& sim);

// The rate function: 0 below Vt, Fmin at Vt, rising with slope Gain and
// saturating at 1. With Gain 0 it stays at Fmin (at 1 for Fmin of 1 or more).
double firingFrequency(const Neuron& n, double V);

}  // namespace bug
