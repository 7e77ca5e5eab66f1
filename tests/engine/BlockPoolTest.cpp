/*
 * Checks that a block pool serves requests by rounded size, reuses what was released, and refuses
 * a size of zero or one above its limit. The second test fills several slabs, releases everything
 * from another thread, and compares slabBytes() before and after to tell reuse from growth.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/BlockPool.h"

namespace {

TEST(BlockPool, FreedBlocksAreHandedOutAgainBySize) {
    eng::BlockPool pool(256, 4096);
    void* a = pool.allocate(40);
    void* b = pool.allocate(48);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % eng::BlockPool::kGrain, 0u);
    EXPECT_EQ(eng::BlockPool::sizeOf(a), 48u) << "rounded up to the grain";
    EXPECT_TRUE(pool.release(a));
    EXPECT_NE(pool.allocate(64), pool.allocate(64)) << "nothing of that size was freed: two new blocks";
    // 33 rounds up to the same 48 bytes as the 40 first asked for, so the block fits; the 64-byte
    // requests in between left it alone.
    EXPECT_EQ(pool.allocate(33), a) << "the freed block of that size comes back";
    EXPECT_EQ(pool.allocate(257), nullptr) << "beyond the largest: the caller's";
    EXPECT_EQ(pool.allocate(0), nullptr);
    int onTheStack = 0;
    EXPECT_FALSE(pool.release(&onTheStack)) << "not the pool's";
    EXPECT_FALSE(pool.owns(&onTheStack));
    EXPECT_TRUE(pool.owns(b));
}

TEST(BlockPool, GrowsBySlabsAndTakesBlocksBackFromOtherThreads) {
    eng::BlockPool pool(2048, 4096);
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(pool.allocate(1000));  // far more than one slab
    for (void* b : blocks) ASSERT_NE(b, nullptr);
    const std::size_t grown = pool.slabBytes();
    EXPECT_GE(grown, 100u * 1000u);
    std::thread([&] {
        for (void* b : blocks) EXPECT_TRUE(pool.release(b));
    }).join();
    for (int i = 0; i < 100; ++i) pool.allocate(1000);
    EXPECT_EQ(pool.slabBytes(), grown) << "the freed blocks served the second hundred";
}

}  // namespace
