#include <gtest/gtest.h>

#include "gameplay/GameController.h"
#include "gameplay/GameVariables.h"
#include "support/ShippedGame.h"

namespace {

// From Continue to "GO!" the timed modes only announce the round: nothing flies, no warning
// sounds, and every point scored is one the fruit-cut count knows of.
TEST(RoundStart, TimedModesThrowNothingAndStaySilentUntilTheTimerRuns) {
    struct Case {
        int scene;
        std::uint64_t seed;
    };
    for (Case c : {Case{3, 7}, Case{4, 1}}) {
        SCOPED_TRACE(c.scene);
        test::ShippedGame g(c.scene, c.seed);
        g.autoplay(0.9f, c.seed);
        ASSERT_TRUE(g.runUntil(test::ShippedGame::roundStarted, 10.0));
        EXPECT_EQ(g.engine().counter("thrown"), 0);
        auto& audio = *g.engine().module<eng::AudioSystem>();
        EXPECT_EQ(audio.playedCount("timerWarning"), 0);
        g.run(1.0);
        EXPECT_GT(g.engine().counter("thrown"), 0) << "throwing begins with the round";
        auto over = [] {
            const auto* gc = game::GameController::GameControllerInstance.get();
            return gc && !gc->gameIsRunning;
        };
        ASSERT_TRUE(g.runUntil(over, 200.0));
        EXPECT_EQ(audio.playedCount("timerWarning"), 1);
        const auto& v = game::gv();
        // Combos add to the score, never to the count; a cut never goes uncounted.
        if (c.scene == 4) {
            EXPECT_GE(v.RelaxModeScore, game::GameController::FruitcutscoreRelax);
        }
        EXPECT_EQ(g.engine().counter("cut"),
                  c.scene == 4 ? game::GameController::FruitcutscoreRelax : game::GameController::FruitcutscoreArcade);
    }
}

}  // namespace
