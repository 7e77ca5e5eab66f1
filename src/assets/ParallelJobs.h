#pragma once
#include <functional>
#include <vector>

namespace assets {

/// Runs independent jobs on a few threads and returns when all are done. Each job writes only
/// its own result, so the outcome does not depend on the order the threads pick them.
void runParallel(const std::vector<std::function<void()>>& jobs, unsigned maxThreads = 12);

}  // namespace assets
