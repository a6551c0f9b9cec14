// Counts heap allocations around a run of ticks by replacing the global
// operator new of this test binary.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "scenes/scenes.h"
#include "simulator/core/trial.h"

namespace {
std::atomic<long> allocations{0};
}

// The standard array form of new forwards here by default, so arrays are counted too.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc may return null for size 0, which would look like running out of memory.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace bug {
namespace {

TEST(Allocations, TicksAllocateNothing) {
  long start = allocations.load();
  // Proves that the counter works; without it, the zero expected below could pass with nothing
  // being counted.
  auto probe = std::make_unique<int>(1);
  ASSERT_GT(allocations.load(), start) << "the counting operator new is not in use";
  for (bool full : {false, true}) {
    auto sim = std::make_unique<Trial>();
    full ? scenes::buildFullTables(*sim) : scenes::buildFeatureNetwork(*sim);
    scenes::buildArena(*sim);
    LinkError error;
    ASSERT_TRUE(startTrial(*sim, error)) << error.message;
    // Read after building and starting, which are free to allocate.
    long before = allocations.load();
    for (int t = 0; t < 5000; ++t) {
      if (stepTrial(*sim) != 0) break;
    }
    EXPECT_EQ(allocations.load() - before, 0) << (full ? "full tables" : "walker");
    // A run that ended before its first tick would prove nothing.
    EXPECT_NE(sim->stepCount, 0);
  }
}

}  // namespace
}  // namespace bug
