/*
 * Deals job indexes from one atomic counter to the workers while the calling thread waits and
 * ticks. The last worker to finish wakes the caller, which joins the threads before returning,
 * because they use its local variables by reference.
 */
#include "trial_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace bugsweep {

int availableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, int(std::thread::hardware_concurrency()));
}

void runPool(size_t count, int threads, const std::function<bool(int, size_t)>& job,
             const std::function<void()>& tick, std::chrono::milliseconds period) {
  std::atomic<size_t> next{0};
  std::atomic<bool> stopped{false};
  std::mutex mutex;
  std::condition_variable ended;
  int running = threads;
  std::vector<std::thread> workers;
  for (int worker = 0; worker < threads; ++worker) {
    workers.emplace_back([&, worker] {
      while (!stopped.load(std::memory_order_relaxed)) {
        const size_t index = next.fetch_add(1, std::memory_order_relaxed);
        if (index >= count) break;
        if (!job(worker, index)) stopped = true;
      }
      // Changing the count under the mutex keeps the caller from missing the wake between its test
      // and its sleep.
      std::lock_guard lock(mutex);
      if (--running == 0) ended.notify_all();
    });
  }
  {
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, period, [&] { return running == 0; })) {
      // The lock is released so that a slow tick does not hold up workers that are ending.
      lock.unlock();
      tick();
      lock.lock();
    }
  }
  for (std::thread& worker : workers) worker.join();
  tick();
}

}  // namespace bugsweep
