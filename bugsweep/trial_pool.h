// The sweep's pool of threads: a fixed number of workers, each taking the
// next job from a shared counter until none is left, so that faster threads
// take more jobs and no thread waits while jobs remain. The standard
// library's threads are all it needs: the jobs are independent, of about
// equal size and far longer than taking one (milliseconds), and a result
// never depends on the thread that computed it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace bugsweep {

// The cores this process may run on (its CPU affinity, as a batch system
// sets it), at least 1.
int availableCores();

// Runs job(worker, index) for index 0 .. count - 1 on threads workers
// (worker 0 .. threads - 1). A job that returns false stops the pool: no
// further job starts. While jobs run, the calling thread calls tick() every
// period, and once more when all have ended.
void runPool(size_t count, int threads, const std::function<bool(int, size_t)>& job,
             const std::function<void()>& tick, std::chrono::milliseconds period);

}  // namespace bugsweep
