/*
 * Describes each row of the parameter screen as a function of the working copy, so that drawing
 * and typing agree on what a row means. rowLabel decides whether a row is shown, and numberRow
 * relies on it before naming the field and factors behind the row. numberField and numberValue
 * then reach that field, in the neuron or in its intrinsic block, and storedValue prepares a typed
 * number for it. Nothing is cached: a changed code takes effect at the next call.
 */
#include "simulator/editor/parameter_rows.h"

#include <cmath>
#include <limits>

#include "simulator/editor/editor_labels.h"

namespace bug {

namespace {

bool blockOn(const WorkingCopy& working) {
  return working.neuron.intrinsic != kNoLink;
}
// Both this and random are false while the block is off, so a false nonRandom means random only
// after blockOn has been checked.
bool nonRandom(const WorkingCopy& working) {
  return blockOn(working) && working.block.isRandom == 0;
}
bool random(const WorkingCopy& working) {
  return blockOn(working) && working.block.isRandom != 0;
}

}  // namespace

// A null text hides the row, whether it comes from an empty RowLabel or from a condition beside a
// column number. Some rows change meaning with the state: row 10 is a voltage for a non-random
// block and a duration for a random one.
RowLabel rowLabel(const WorkingCopy& working, int row) {
  const Neuron& neuron = working.neuron;
  const bool motor = hasMotorOutput(neuron);
  switch (row) {
    case 1:
      return {1, "Neuron name:"};
    case 2:
      return {1, "Parameters:"};
    case 3:
      return {3, "Membrane conductance, Gmem [microS]:"};
    case 4:
      return {3, "Membrane capacitance, Cmem [nanoF]:"};
    case 5:
      return {3, "Threshold voltage, Vt [milliV]:"};
    case 6:
      return {3, "Minimum firing frequency, Fmin:"};
    case 7:
      return {3, "Gain [1/milliV]:"};
    case 8:
      return {1, "Intrinsic current:"};
    case 9:
      return {3, blockOn(working) ? "Low intrinsic current, LIC [nanoA]:" : nullptr};
    case 10:
      if (!blockOn(working)) return {};
      return {5,
              nonRandom(working) ? "Threshold voltage [milliV]:" : "Minimum duration [millisec]:"};
    case 11:
      if (!blockOn(working)) return {};
      return {5, nonRandom(working) ? "Base duration [millisec]:" : "Maximum duration [millisec]:"};
    case 12:
      return {5, nonRandom(working) ? "Multiplier:" : nullptr};
    case 13:
      return {3, blockOn(working) ? "High intrinsic current, HIC [nanoA]:" : nullptr};
    case 14:
      if (!blockOn(working)) return {};
      return {5, nonRandom(working) ? "Duration [millisec]:" : "Minimum duration [millisec]:"};
    case 15:
      return {5, random(working) ? "Maximum duration [millisec]:" : nullptr};
    case 16:
      return {1, "Sensory current function:"};
    case 17:
      return {3, hasSensoryFunction(neuron) ? "Sensory current parameter 1 [nanoA]:" : nullptr};
    case 18:
      return {3, neuron.sensoryFunction == kOdorStrength ? "Sensory current parameter 2 [nanoA]:"
                                                         : nullptr};
    case 19:
      return {1, "Motor output type:"};
    case 20:
      if (!motor) return {};
      return {5, neuron.motorType == kMotorForce ? "Force type:" : "State type:"};
    case 21:
      if (!motor) return {};
      return {5, neuron.motorType == kMotorForce ? "Firing frequency multiplier:"
                                                 : "Firing frequency threshold"};
    case 22:
      return {1, "Connections:"};
    default:
      return {};
  }
}

NumberRow numberRow(const WorkingCopy& working, int row) {
  // A hidden row yields no field, so a number the current state does not use can be neither drawn
  // nor typed.
  if (rowLabel(working, row).text == nullptr) return {};
  switch (row) {
    case 3:
      // The first factor is for display, the second for storing, and they must stay reciprocal:
      // 0.5 typed here stores 5e-7, which is shown as 0.50 again.
      return {&Neuron::Gmem, nullptr, 1e6, 1e-6};
    case 4:
      return {&Neuron::Cmem, nullptr, 1e9, 1e-9};
    case 5:
      return {&Neuron::Vt, nullptr, 1000, 0.001};
    case 6:
      return {&Neuron::Fmin, nullptr, 1, 1};
    case 7:
      // The factors run the other way because the unit is per millivolt: a stored 50 is shown as
      // 0.05.
      return {&Neuron::Gain, nullptr, 0.001, 1000};
    case 9:
      return {nullptr, &IntrinsicCurrent::LIC, 1e9, 1e-9};
    case 10:
      // One factor serves both meanings of the row, since millivolts and milliseconds are each a
      // thousandth of the stored unit.
      return {nullptr, &IntrinsicCurrent::lowParam1, 1000, 0.001};
    case 11:
      return {nullptr, &IntrinsicCurrent::lowParam2, 1000, 0.001};
    case 12:
      return {nullptr, &IntrinsicCurrent::lowParam3, 1, 1};
    case 13:
      return {nullptr, &IntrinsicCurrent::HIC, 1e9, 1e-9};
    case 14:
      return {nullptr, &IntrinsicCurrent::highParam1, 1000, 0.001};
    case 15:
      return {nullptr, &IntrinsicCurrent::highParam2, 1000, 0.001};
    case 17:
      return {&Neuron::sensoryParam1, nullptr, 1e9, 1e-9, "%.4f"};
    case 18:
      return {&Neuron::sensoryParam2, nullptr, 1e9, 1e-9, "%.4f"};
    case 21:
      return {&Neuron::motorParam, nullptr, 1, 1};
    default:
      return {};
  }
}

// Needs a NumberRow whose holdsNumber() is true; with both member pointers null there is no field
// to refer to.
float& numberField(WorkingCopy& working, const NumberRow& number) {
  return number.neuronField != nullptr ? working.neuron.*number.neuronField
                                       : working.block.*number.blockField;
}

float numberValue(const WorkingCopy& working, const NumberRow& number) {
  return number.neuronField != nullptr ? working.neuron.*number.neuronField
                                       : working.block.*number.blockField;
}

float storedValue(double typed, double storeFactor) {
  const double value = typed * storeFactor;
  // NaN is tested first because it compares false with both limits and would pass through them.
  if (std::isnan(value)) return 0;
  constexpr double kLargest = std::numeric_limits<float>::max();
  // The limits apply before the cast, as converting a double beyond the float range is undefined.
  // A typed 1e40 with factor 1 stores the largest float, about 3.4e38, and an infinity ends there
  // too.
  if (value > kLargest) return std::numeric_limits<float>::max();
  if (value < -kLargest) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

}  // namespace bug
