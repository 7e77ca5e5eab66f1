#pragma once
#include <cstddef>

namespace test {

/// Heap allocations made while counting is on, counted at malloc (the test binary defines malloc,
/// calloc, realloc and the aligned forms, so Bullet's and SQLite's are seen too; under the
/// sanitizers, operator new alone; see CountingAllocator.cpp), by the thread that started counting
/// only: a worker of the game (the store's backup, say) may allocate as it likes.
struct AllocationCount {
    static void start();
    /// Stops counting and returns the allocations since start().
    static std::size_t stop();
};

}  // namespace test
