/*
 * Serves small allocations by size class. allocate() rounds a request up to whole grains, takes a
 * block off that class's free list or else cuts one from the newest slab; release() reads the
 * class back from the block's header and returns it to the same list. One mutex guards the lists,
 * the slabs and the byte count.
 */
#include "engine/core/BlockPool.h"

#include <cstdlib>

namespace eng {

namespace {
/// Each block's size class sits in the grain in front of it, so blocks stay aligned.
struct alignas(BlockPool::kGrain) Header {
    std::uint32_t sizeClass;
};
const Header& headerOf(const void* block) { return *(static_cast<const Header*>(block) - 1); }
}  // namespace

// A largest of 100 rounds up to 112, which gives 7 free lists. firstSlab must have room for a
// header and the largest block.
BlockPool::BlockPool(std::size_t largest, std::size_t firstSlab)
    : largest_((largest + kGrain - 1) / kGrain * kGrain), firstSlab_(firstSlab), free_(largest_ / kGrain, nullptr) {}

BlockPool::~BlockPool() {
    for (std::size_t i = 0; i < slabs_; ++i) std::free(reinterpret_cast<void*>(slabBegin_[i]));
}

void* BlockPool::allocate(std::size_t size) {
    if (size == 0 || size > largest_) return nullptr;
    // 20 bytes make class 2: a 32-byte block, kept in free_[1] once released.
    const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
    std::lock_guard<std::mutex> hold(lock_);
    if (void* block = free_[sizeClass - 1]) {
        free_[sizeClass - 1] = *static_cast<void**>(block);
        return block;
    }
    const std::size_t total = sizeof(Header) + sizeClass * kGrain;
    if (slabs_ == 0 || next_ + total > slabEnd_[slabs_ - 1]) {
        if (slabs_ == kMaxSlabs) return nullptr;
        const std::size_t slabSize = firstSlab_ << slabs_;
        void* slab = std::aligned_alloc(kGrain, slabSize);
        if (!slab) return nullptr;
        slabBegin_[slabs_] = reinterpret_cast<std::uintptr_t>(slab);
        slabEnd_[slabs_] = slabBegin_[slabs_] + slabSize;
        next_ = slabBegin_[slabs_];
        ++slabs_;
        bytes_ += slabSize;
    }
    auto* header = reinterpret_cast<Header*>(next_);
    next_ += total;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    return header + 1;
}

bool BlockPool::ownsLocked(const void* block) const {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    for (std::size_t i = 0; i < slabs_; ++i)
        if (at >= slabBegin_[i] && at < slabEnd_[i]) return true;
    return false;
}

bool BlockPool::owns(const void* block) const {
    std::lock_guard<std::mutex> hold(lock_);
    return ownsLocked(block);
}

bool BlockPool::release(void* block) {
    if (!block) return false;
    std::lock_guard<std::mutex> hold(lock_);
    // Must come before the header is read: a foreign pointer has no header in front of it.
    if (!ownsLocked(block)) return false;
    const std::uint32_t sizeClass = headerOf(block).sizeClass;
    *static_cast<void**>(block) = free_[sizeClass - 1];
    free_[sizeClass - 1] = block;
    return true;
}

// Needs no lock, as the class is written once, when the block is cut.
std::size_t BlockPool::sizeOf(const void* block) { return headerOf(block).sizeClass * kGrain; }

std::size_t BlockPool::slabBytes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return bytes_;
}

}  // namespace eng
