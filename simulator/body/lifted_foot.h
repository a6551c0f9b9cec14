// The foot at the end of a lifted leg: the floats nearest to
// hip + length * (cos(angle), sin(angle)) with the library's std::cos and
// std::sin. A float carries far fewer digits than the double sum, so while a
// leg swings, each tick turns the last cosine and sine by the small change of
// angle, keeping a strict bound on their errors, and takes the floats from
// the estimate whenever every pair within the bound (widened by a generous
// allowance for the library's own error) gives the same floats. Otherwise,
// and when the change is not small, it calls the library itself. The
// result is thus the floats the library calls give.
#pragma once

#include "simulator/body/body_cache.h"
#include "simulator/body/body_point.h"

namespace bug {

struct FootPoint {
  float x;
  float y;
};

// {float(hip.x + length * std::cos(angle)), float(hip.y + length * std::sin(angle))}
// for a length > 0.
FootPoint liftedFoot(FootCache& cache, Point hip, double length, double angle);

}  // namespace bug
