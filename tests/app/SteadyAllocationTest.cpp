#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "gameplay/StoredRecords.h"
#include "support/CountingAllocator.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

namespace {

// A steady stretch of a real Arcade round, the built-in player cutting as it goes, on a store in a
// file as the game keeps it (its end-of-frame commits are part of the frame). A whole first round,
// then Replay, lets every pool and buffer grow to what play needs (a busier moment than any before
// still grows one); twenty seconds into the second round, 300 frames with cuts take nothing from
// the heap: counted at malloc, so Bullet's and SQLite's allocations count too.
TEST(SteadyPlay, AFrameOfARoundAllocatesNothing) {
    test::TempDir dir;
    auto store = eng::SettingsStore::open(dir.path);
    game::declareMerges(*store);
    test::ShippedGame g(3, 7, std::move(store));
    g.autoplay(0.9f, 7);
    ASSERT_TRUE(g.runUntil([&] { return g.engine().counter("gameOvers") > 0; }, 200.0));
    g.run(8.0);  // the full-screen spot closes by itself and the menu slides in
    ASSERT_TRUE(g.clickButton("Replay"));
    g.run(20.0);  // the fade, the info pop-up, the start and the first salvos
    ASSERT_EQ(g.world().sceneLoads(), 2);
    // As if this round beat the player's best: every cut writes the best, and the frame commits it.
    g.store().setInt(game::keys::highestArcade, 0);
    g.run(2.0);
    const auto cutBefore = g.engine().counter("cut");
    int commits = 0;
    g.store().setOnCommitted([&] { ++commits; });
    test::AllocationCount::start();
    for (int i = 0; i < 300; ++i) g.frame();
    const std::size_t allocations = test::AllocationCount::stop();
    EXPECT_GT(g.engine().counter("cut"), cutBefore + 5) << "the stretch must include cuts";
    EXPECT_GT(commits, 0) << "the stretch must commit to the file";
    EXPECT_EQ(allocations, 0u) << "over 300 frames";
}

}  // namespace
