/*
 * Gives Bullet's allocator a shared block pool, with malloc behind it for requests the pool
 * returns null for.
 */
#include "engine/physics/bullet/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/BlockPool.h"

namespace eng {

namespace {

BlockPool& pool() {
    static auto* p = new BlockPool(2048);  // never destroyed: Bullet may free blocks during exit
    return *p;
}

void* poolAlloc(std::size_t size) {
    if (void* block = pool().allocate(size)) return block;
    return std::malloc(size ? size : 1);
}

void poolFree(void* block) {
    // A block the pool does not take back came from malloc in poolAlloc, so free gets it.
    if (!pool().release(block)) std::free(block);
}

}  // namespace

void installBulletPool() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(poolAlloc, poolFree); });
}

}  // namespace eng
