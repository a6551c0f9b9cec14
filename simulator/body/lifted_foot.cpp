#include "simulator/body/lifted_foot.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace bug {
namespace {

// The error bounds. u = 2^-53 is the unit roundoff of a double. The library's
// cosine and sine are within one unit in the last place (at most 2u for
// values up to 1) of the true values; 2^-44 allows for 256 times that.
constexpr double kLibraryError = 0x1p-44;
// One step below adds to each error the last error times |sin d| and at most
// about 1.1 u of its own (the final sum u, the series, the rotation and the
// rounding of the change of angle d 0.1 u); 2^-49 is 16 u.
constexpr double kStepError = 0x1p-49;
// Allows for the rounding of the interval's ends, at most u each.
constexpr double kEndSlack = 0x1p-50;
// The error at which the estimates are renewed by library calls.
constexpr double kLargestError = 0x1p-40;
// Changes of angle up to 1/64, where the series below are exact to 0.01 u.
constexpr double kLargestChange = 1.0 / 64;

struct Estimate {
  double c;
  double s;
  double bound;  // |c - cos|, |s - sin| <= bound
};

// cos(d) - 1 and sin(d) for |d| <= 1/64, by their series to d^6 and d^7.
double smallCosineLessOne(double d) {
  const double d2 = d * d;
  return d2 * (-1.0 / 2 + d2 * (1.0 / 24 + d2 * (-1.0 / 720)));
}

double smallSine(double d) {
  const double d2 = d * d;
  return d + d * (d2 * (-1.0 / 6 + d2 * (1.0 / 120 + d2 * (-1.0 / 5040))));
}

// The last cosine and sine turned by the change of angle; none when the
// change is not small.
std::optional<Estimate> turned(const FootCache& last, double angle) {
  const double d = angle - last.angle;
  if (!(std::fabs(d) <= kLargestChange)) return {};
  const double cm = smallCosineLessOne(d);
  const double sd = smallSine(d);
  // cos(a + d) = cos a + (cos a (cos d - 1) - sin a sin d), and so for sin.
  return Estimate{last.c + (last.c * cm - last.s * sd), last.s + (last.s * cm + last.c * sd),
                  last.bound + last.bound * std::fabs(sd) + kStepError};
}

// base + length * v as a float. A NaN base gives its own NaN, as it did when
// the foot was placed by the plain expression, whichever operand order the
// compiler picks for the sum.
float footCoordinate(double base, double length, double v) {
  if (std::isnan(base)) return static_cast<float>(base);
  return static_cast<float>(base + length * v);
}

// The float of base + length * v for every v the library call could give,
// or none when they differ or base is not a number. The steps from v to the
// float are monotonic.
std::optional<float> decided(double base, double length, double estimate, double margin) {
  if (std::isnan(base)) return {};
  const float low = static_cast<float>(base + length * (estimate - margin));
  const float high = static_cast<float>(base + length * (estimate + margin));
  if (std::bit_cast<uint32_t>(low) != std::bit_cast<uint32_t>(high)) return {};
  return low;
}

}  // namespace

FootPoint liftedFoot(FootCache& cache, Point hip, double length, double angle) {
  if (cache.valid && cache.exact &&
      std::bit_cast<uint64_t>(cache.angle) == std::bit_cast<uint64_t>(angle)) {
    return {footCoordinate(hip.x, length, cache.c), footCoordinate(hip.y, length, cache.s)};
  }
  if (cache.valid) {
    const std::optional<Estimate> next = turned(cache, angle);
    if (next && next->bound <= kLargestError) {
      const double margin = next->bound + kLibraryError + kEndSlack;
      const std::optional<float> x = decided(hip.x, length, next->c, margin);
      const std::optional<float> y = decided(hip.y, length, next->s, margin);
      if (x && y) {
        cache = {true, false, angle, next->c, next->s, next->bound};
        return {*x, *y};
      }
    }
  }
  cache = {true, true, angle, std::cos(angle), std::sin(angle), kLibraryError};
  return {footCoordinate(hip.x, length, cache.c), footCoordinate(hip.y, length, cache.s)};
}

}  // namespace bug
