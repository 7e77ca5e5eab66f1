#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace eng {

/// Recycled heap blocks for a library that allocates and frees the same small things every frame
/// (Bullet's proxies and tree nodes, SQLite's cursors and records), so that steady play takes
/// nothing from the heap. Blocks up to `largest` bytes are cut from slabs taken from the heap
/// (each twice the last) and, once freed, kept on a free list by size for the next request of
/// that size; they are never given back, so a pool holds what the busiest moment needed. Larger
/// requests are the caller's to serve. Thread-safe: a worker thread may free what the main thread
/// allocated.
class BlockPool {
public:
    static constexpr std::size_t kGrain = 16;  ///< sizes are rounded up to this; blocks aligned to it

    explicit BlockPool(std::size_t largest, std::size_t firstSlab = 64 * 1024);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// A block of at least size bytes; null when size is 0 or above `largest` (or the heap is out).
    void* allocate(std::size_t size);
    /// Takes back a block of this pool; false (and nothing done) for any other pointer.
    bool release(void* block);
    /// Whether block came from this pool.
    bool owns(const void* block) const;
    /// The usable size of a block of this pool.
    static std::size_t sizeOf(const void* block);
    std::size_t largest() const { return largest_; }
    /// Bytes of slab taken from the heap so far.
    std::size_t slabBytes() const;

private:
    static constexpr std::size_t kMaxSlabs = 24;
    bool ownsLocked(const void* block) const;

    mutable std::mutex lock_;
    std::size_t largest_;
    std::size_t firstSlab_;
    std::vector<void*> free_;  // per size class, linked through each free block's first word
    std::array<std::uintptr_t, kMaxSlabs> slabBegin_{};
    std::array<std::uintptr_t, kMaxSlabs> slabEnd_{};
    std::size_t slabs_ = 0;
    std::uintptr_t next_ = 0;  // bump pointer into the newest slab
    std::size_t bytes_ = 0;
};

}  // namespace eng
