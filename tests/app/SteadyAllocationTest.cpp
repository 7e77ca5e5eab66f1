#include <gtest/gtest.h>

#include "support/CountingAllocator.h"
#include "support/ShippedGame.h"

namespace {

// A steady stretch of a real Arcade round, the built-in player cutting as it goes. A whole first
// round, then Replay, lets every pool and buffer grow to what play needs (a busier moment than any
// before still grows one); twenty seconds into the second round, 300 frames with cuts take nothing
// from the heap.
TEST(SteadyPlay, AFrameOfARoundAllocatesNothing) {
    test::ShippedGame g(3, 7);
    g.autoplay(0.9f, 7);
    ASSERT_TRUE(g.runUntil([&] { return g.engine().counter("gameOvers") > 0; }, 200.0));
    g.run(8.0);  // the full-screen spot closes by itself and the menu slides in
    ASSERT_TRUE(g.clickButton("Replay"));
    g.run(20.0);  // the fade, the info pop-up, the start and the first salvos
    ASSERT_EQ(g.world().sceneLoads(), 2);
    const auto cutBefore = g.engine().counter("cut");
    test::AllocationCount::start();
    for (int i = 0; i < 300; ++i) g.frame();
    const std::size_t allocations = test::AllocationCount::stop();
    EXPECT_GT(g.engine().counter("cut"), cutBefore + 5) << "the stretch must include cuts";
    EXPECT_EQ(allocations, 0u) << "over 300 frames";
}

}  // namespace
