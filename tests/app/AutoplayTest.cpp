#include <gtest/gtest.h>

#include "gameplay/GameController.h"
#include "gameplay/Round.h"
#include "support/ShippedGame.h"

namespace {

// The built-in player decides per fruit whether to cut it; those decisions must not outlive the
// fruit, and a reload of the same scene (same index) destroys every one of them.
TEST(Autoplay, KeepsPlayingThroughAReloadOfTheSameScene) {
    test::ShippedGame g(3, 7);
    g.autoplay(0.9f, 7);
    g.run(18.0);
    ASSERT_GT(g.engine().counter("cut"), 0);
    g.key("Escape");
    g.run(0.3);
    ASSERT_TRUE(g.clickButton("Reload", "PausePanel"));
    const auto cutBefore = g.engine().counter("cut");
    g.run(32.0);
    EXPECT_EQ(g.world().sceneLoads(), 2);
    EXPECT_EQ(g.world().currentScene(), 3);
    EXPECT_GT(g.engine().counter("cut"), cutBefore) << "the player goes on cutting in the reloaded round";
    EXPECT_GT(test::liveRound()->score(), 0);
}

}  // namespace
