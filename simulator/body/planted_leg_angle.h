// The body angle of a planted leg from its foot's offset (dx, dy) from the
// hip: the float nearest to a - heading, where a = std::atan2(dy, dx) and a
// negative a is first raised by kTwoPi. Only that float is kept, and a float
// has 29 bits fewer than the double a; so while the bug walks over a planted
// foot, each tick turns the last angle by the small rotation between the last
// offset and the new one, keeping a strict bound on the estimate's error, and
// takes the float from the estimate whenever every double within the bound
// (widened by a generous allowance for the library's own error) gives the
// same float. Otherwise, and when the rotation is not small, it calls
// std::atan2 itself. The result is thus the float the library call gives.
#pragma once

#include "simulator/body/body_cache.h"

namespace bug {

// The float of (a < 0 ? a + kTwoPi : a) - heading for a = std::atan2(dy, dx).
float plantedLegAngle(AngleCache& cache, double dy, double dx, float heading);

// The same float from a itself, as the library call gives it.
float legAngleOfArcTangent(double a, float heading);

}  // namespace bug
