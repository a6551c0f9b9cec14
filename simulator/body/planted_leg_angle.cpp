#include "simulator/body/planted_leg_angle.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "simulator/common/constants.h"

namespace bug {
namespace {

// The error bounds, in radians. u = 2^-53 is the unit roundoff of a double.
// The library's arc tangent is within one unit in the last place (< 4.5e-16
// for angles up to pi) of the true value; 2^-44 allows for 128 times that.
constexpr double kLibraryError = 0x1p-44;
// One step below adds at most about 6.2 u to the estimate's error (the
// rotation's cross and dot products 2.1 u, its series 0.1 u, the sum 4 u);
// 2^-48 is 32 u.
constexpr double kStepError = 0x1p-48;
// Allows for the rounding of the interval's ends, at most 4 u each.
constexpr double kEndSlack = 0x1p-48;
// The error at which the estimate is renewed by a library call, after about
// 240 steps.
constexpr double kLargestError = 0x1p-40;
// The rotation's tangent stays within 1/64, where four terms of the arc
// tangent's series are exact to 0.06 u.
constexpr double kLargestTangent = 1.0 / 64;
// Below pi, so that neither the estimate nor the true angle can lie beyond
// the arc tangent's range of (-pi, pi].
constexpr double kBelowPi = 3.1415926;
// Products of offsets this small or smaller could lose digits to underflow.
constexpr double kSmallestProduct = 1e-250;

struct Estimate {
  double angle;
  double bound;  // |angle - true arc tangent| <= bound
};

// atan(t) for |t| <= 1/64: t - t^3/3 + t^5/5 - t^7/7.
double smallArcTangent(double t) {
  const double t2 = t * t;
  return t + t * (t2 * (-1.0 / 3 + t2 * (1.0 / 5 + t2 * (-1.0 / 7))));
}

// The estimate for the offset (dx, dy) from the last one: the last angle
// turned by the arc tangent of cross / dot of the two offsets. None when the
// turn is not small or the products are not all ordinary numbers.
std::optional<Estimate> turned(const AngleCache& last, double dy, double dx) {
  const double cross = last.dx * dy - last.dy * dx;
  const double dot = last.dx * dx + last.dy * dy;
  if (!(dot >= kSmallestProduct && dot <= std::numeric_limits<double>::max())) return {};
  if (!(std::fabs(cross) <= dot * kLargestTangent)) return {};
  const Estimate next{last.angle + smallArcTangent(cross / dot), last.bound + kStepError};
  if (!(std::fabs(next.angle) + next.bound < kBelowPi)) return {};
  return next;
}

// The float when every angle the library call could give, within
// kLibraryError of the true one, gives the same float; none otherwise. Both
// steps from a to the float are monotonic on either side of 0, so the ends
// of the interval decide.
std::optional<float> decided(const Estimate& e, float heading) {
  const double margin = e.bound + kLibraryError + kEndSlack;
  const double low = e.angle - margin;
  const double high = e.angle + margin;
  if (!(low > 0 || high < 0)) return {};
  const float first = legAngleOfArcTangent(low, heading);
  const float last = legAngleOfArcTangent(high, heading);
  if (std::bit_cast<uint32_t>(first) != std::bit_cast<uint32_t>(last)) return {};
  return first;
}

bool sameOffset(const AngleCache& cache, double dy, double dx) {
  return std::bit_cast<uint64_t>(cache.dy) == std::bit_cast<uint64_t>(dy) &&
         std::bit_cast<uint64_t>(cache.dx) == std::bit_cast<uint64_t>(dx);
}

}  // namespace

float legAngleOfArcTangent(double a, float heading) {
  if (a < 0) a += kTwoPi;
  return static_cast<float>(a - heading);
}

float plantedLegAngle(AngleCache& cache, double dy, double dx, float heading) {
  if (cache.valid) {
    const bool same = sameOffset(cache, dy, dx);
    if (same && cache.exact) return legAngleOfArcTangent(cache.angle, heading);
    const std::optional<Estimate> next =
        same ? Estimate{cache.angle, cache.bound} : turned(cache, dy, dx);
    if (next && next->bound <= kLargestError) {
      if (const std::optional<float> angle = decided(*next, heading)) {
        cache = {true, false, dy, dx, next->angle, next->bound};
        return *angle;
      }
    }
  }
  const double a = std::atan2(dy, dx);
  cache = {true, true, dy, dx, a, kLibraryError};
  return legAngleOfArcTangent(a, heading);
}

}  // namespace bug
