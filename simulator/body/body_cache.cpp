#include "simulator/body/body_cache.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "simulator/body/body_point.h"

namespace bug {

Direction cachedDirection(HeadingCache& cache, float heading) {
  if (!cache.valid || std::bit_cast<uint32_t>(cache.heading) != std::bit_cast<uint32_t>(heading)) {
    cache.valid = true;
    cache.heading = heading;
    cache.direction = directionOfHeading(heading);
  }
  return cache.direction;
}

double cachedAtan2(AngleCache& cache, double dy, double dx) {
  if (!cache.valid || std::bit_cast<uint64_t>(cache.dy) != std::bit_cast<uint64_t>(dy) ||
      std::bit_cast<uint64_t>(cache.dx) != std::bit_cast<uint64_t>(dx)) {
    cache.valid = true;
    cache.dy = dy;
    cache.dx = dx;
    cache.angle = std::atan2(dy, dx);
  }
  return cache.angle;
}

}  // namespace bug
