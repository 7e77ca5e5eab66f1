#include "assets/ParallelJobs.h"

namespace assets {

// The browser build has no threads: the jobs run in order on the calling thread. Each job writes
// only its own result, so the outcome is the same as on the desktop.
void runParallel(const std::vector<std::function<void()>>& jobs, unsigned /*maxThreads*/) {
    for (const auto& job : jobs) job();
}

}  // namespace assets
