// The rate function of a neuron: 0 below Vt, Fmin at Vt, rising with slope
// Gain and saturating at 1. Its constants are taken once from the neuron's
// float32 parameters; the update evaluates it for many neurons at once.
#pragma once

#include <cfloat>
#include <cmath>

#include "simulator/network/records.h"

namespace bug {

struct RateConstants {
  double Vt;
  double Gain;
  double offset;      // Fmin - Gain x Vt: the rate is Gain x V + offset between
  double saturation;  // (1 - offset) / Gain: from here on the rate is 1
};

inline RateConstants rateConstantsOf(const Neuron& n) {
  const double offset = double(n.Fmin) - double(n.Gain) * n.Vt;
  return {n.Vt, n.Gain, offset, (1 - offset) / n.Gain};
}

// With Gain 0 the rate stays at Fmin (at 1 for Fmin of 1 or more); a rate
// that is no finite number (only odd parameters give one) is 0. Written as
// plain choices, so that a loop of it vectorises.
inline double firingRate(double V, double Vt, double Gain, double offset, double saturation) {
  const double linear = Gain * V + offset;
  const double rising = std::fabs(linear) <= DBL_MAX ? linear : 0.0;
  const double above = saturation <= V ? 1.0 : rising;
  return V < Vt ? 0.0 : above;
}

inline double firingFrequency(const Neuron& n, double V) {
  const RateConstants k = rateConstantsOf(n);
  return firingRate(V, k.Vt, k.Gain, k.offset, k.saturation);
}

}  // namespace bug
