#pragma once
#include <cstddef>

namespace test {

/// Heap allocations made through operator new while counting is on (the test binary replaces the
/// global operator new; see CountingAllocator.cpp), by the thread that started counting only: a
/// worker of the game (the store's backup, say) may allocate as it likes.
struct AllocationCount {
    static void start();
    /// Stops counting and returns the allocations since start().
    static std::size_t stop();
};

}  // namespace test
