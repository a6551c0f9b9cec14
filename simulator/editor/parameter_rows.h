// The 22 rows of the parameter screen: which are shown and typed in the
// working copies' current state, their labels, and the unit factors between
// the stored values and what is shown and typed.
#pragma once

#include "simulator/editor/working_copy.h"

namespace bug {

inline constexpr int kFirstRow = 1;
inline constexpr int kLastRow = 22;
inline constexpr int kValueColumn = 40;
inline constexpr int kNameRow = 1;
inline constexpr int kIntrinsicRow = 8;
inline constexpr int kSensoryRow = 16;
inline constexpr int kMotorTypeRow = 19;
inline constexpr int kMotorSubtypeRow = 20;
inline constexpr int kConnectionsRow = 22;

struct RowLabel {
  int column = 0;
  const char* text = nullptr;  // nullptr: the row is not shown
};

RowLabel rowLabel(const WorkingCopy& working, int row);

// A row that holds a number: its field in the working neuron or the working
// block, and its factors.
struct NumberRow {
  float Neuron::*neuronField = nullptr;
  float IntrinsicCurrent::*blockField = nullptr;
  double displayFactor = 1;
  double storeFactor = 1;
  const char* format = "%.2f";
  bool holdsNumber() const { return neuronField != nullptr || blockField != nullptr; }
};

// The row's number in the current state (holdsNumber() false when the row is
// not shown or holds no number).
NumberRow numberRow(const WorkingCopy& working, int row);
float& numberField(WorkingCopy& working, const NumberRow& number);
float numberValue(const WorkingCopy& working, const NumberRow& number);

// What a typed number stores: number x store factor as float32, kept finite
// (NaN stores 0, values beyond the float range the largest float).
float storedValue(double typed, double storeFactor);

}  // namespace bug
