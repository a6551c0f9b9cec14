// Conversions that are defined for every input: to integers they truncate
// toward zero, give 0 for NaN and saturate at the ends of the target range;
// to float32 they round and saturate at the largest finite float.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace bug {

inline int32_t truncateToInt32(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

inline int16_t truncateToInt16(double value) {
  if (!(value == value)) return 0;
  if (value >= 32767.0) return INT16_MAX;
  if (value <= -32768.0) return INT16_MIN;
  return static_cast<int16_t>(value);
}

// Truncates toward zero and keeps the low 16 bits, as 16-bit integer
// arithmetic does; NaN gives 0 and values beyond the 64-bit range saturate
// first.
inline int16_t truncateWrapToInt16(double value) {
  if (!(value == value)) return 0;
  int64_t whole;
  if (value >= 9.2e18) {
    whole = INT64_MAX;
  } else if (value <= -9.2e18) {
    whole = INT64_MIN;
  } else {
    whole = static_cast<int64_t>(value);
  }
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(whole)));
}

// How many records of a table are in use: a stored count held within 0 and
// the table's capacity (only a damaged file stores one beyond).
inline int countInUse(int count, int capacity) {
  return count < 0 ? 0 : (count > capacity ? capacity : count);
}

inline float narrowToFloat(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  if (!(value == value)) return 0.0f;
  if (value > largest) return std::numeric_limits<float>::max();
  if (value < -largest) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

}  // namespace bug
