/*
 * Serves SQLite's allocations from one process-wide block pool, with malloc for whatever the pool
 * does not hand out. A malloc block keeps its size in a header and SQLite sees the address just
 * past it, so freeing, resizing and sizing must first learn from the pool whose block it is.
 * SQLite takes these functions as a table, which it accepts only before it is initialised.
 */
#include "engine/store/SqliteHeap.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/BlockPool.h"

namespace eng {

namespace {

// Pages (4 KB and their header) are the largest blocks a commit cycles through.
BlockPool& pool() {
    static auto* p = new BlockPool(8192);  // never destroyed: SQLite may free blocks during exit
    return *p;
}

/// Blocks beyond the pool's sizes carry their size in front, for xSize.
constexpr std::size_t kBigHeader = BlockPool::kGrain;

void* heapMalloc(int n) {
    const auto size = static_cast<std::size_t>(n);
    if (void* block = pool().allocate(size)) return block;
    auto* raw = static_cast<unsigned char*>(std::malloc(size + kBigHeader));
    if (!raw) return nullptr;
    std::memcpy(raw, &size, sizeof size);
    return raw + kBigHeader;
}

std::size_t bigSize(const void* block) {
    std::size_t size = 0;
    std::memcpy(&size, static_cast<const unsigned char*>(block) - kBigHeader, sizeof size);
    return size;
}

void heapFree(void* block) {
    if (!block || pool().release(block)) return;
    std::free(static_cast<unsigned char*>(block) - kBigHeader);
}

int heapSize(void* block) {
    if (!block) return 0;
    return static_cast<int>(pool().owns(block) ? BlockPool::sizeOf(block) : bigSize(block));
}

// Block must not be null. On failure null is returned and the old block stays valid.
void* heapRealloc(void* block, int n) {
    const auto size = static_cast<std::size_t>(n);
    const bool pooled = pool().owns(block);
    const std::size_t had = pooled ? BlockPool::sizeOf(block) : bigSize(block);
    if (pooled && size <= had) return block;
    if (!pooled && size > pool().largest()) {
        auto* raw =
            static_cast<unsigned char*>(std::realloc(static_cast<unsigned char*>(block) - kBigHeader, size + kBigHeader));
        if (!raw) return nullptr;
        // The moved header still holds the old size.
        std::memcpy(raw, &size, sizeof size);
        return raw + kBigHeader;
    }
    void* moved = heapMalloc(n);
    if (!moved) return nullptr;
    // The smaller size bounds the copy: a pooled block arrives here growing, a malloc block
    // usually shrinking to a size the pool covers.
    std::memcpy(moved, block, had < size ? had : size);
    heapFree(block);
    return moved;
}

// Rounds up to whole grains: 1 gives one grain, a grain plus 1 gives two.
int heapRoundup(int n) {
    const auto grain = static_cast<int>(BlockPool::kGrain);
    return (n + grain - 1) / grain * grain;
}

int heapInit(void*) { return SQLITE_OK; }
void heapShutdown(void*) {}

}  // namespace

bool useRecycledSqliteHeap() {
    static bool took = false;
    static std::once_flag once;
    // Later calls return the first call's result.
    std::call_once(once, [] {
        static const sqlite3_mem_methods methods = {heapMalloc,  heapFree, heapRealloc,  heapSize,
                                                    heapRoundup, heapInit, heapShutdown, nullptr};
        took = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    });
    return took;
}

}  // namespace eng
