// The constants the whole simulation shares: the tick, the system's value of
// pi and the count of legs.
#pragma once

namespace bug {

inline constexpr float timeStep = 0.005f;  // seconds per tick

// Angles are worked with pi as 3.14159 (and its multiples), in double
// precision; the body's float32 angles are rounded from these.
inline constexpr double kPi = 3.14159;
inline constexpr double kHalfPi = kPi / 2;        // 1.570795, exact
inline constexpr double kTwoPi = kPi * 2;         // 6.28318, exact
inline constexpr double kThreeHalfPi = 4.712385;  // as written; 3 x kPi / 2 rounds differently

// Legs 0..5 are L1, L2, L3, R1, R2, R3 (front, middle, hind; left side
// first); antennae and rear tips 0 = left, 1 = right.
inline constexpr int kLegCount = 6;
inline constexpr int kSideCount = 2;

}  // namespace bug
