/*
 * Shares a job list among threads through one atomic counter, the calling thread working too, and
 * joins them before returning.
 */
#include "assets/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace assets {

void runParallel(const std::vector<std::function<void()>>& jobs, unsigned maxThreads) {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const auto count = static_cast<unsigned>(std::min<std::size_t>(jobs.size(), std::min(hw, maxThreads)));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the caller is itself a worker, so maxThreads 0 still runs everything.
    for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

}  // namespace assets
