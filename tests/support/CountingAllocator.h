#pragma once
#include <cstddef>

namespace test {

/// Heap allocations made through operator new while counting is on (the test binary replaces the
/// global operator new; see CountingAllocator.cpp). Not thread-aware: count only stretches in
/// which the main thread is the one allocating.
struct AllocationCount {
    static void start();
    /// Stops counting and returns the allocations since start().
    static std::size_t stop();
};

}  // namespace test
