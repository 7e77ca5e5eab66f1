#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/Round.h"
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
            const auto* gc = test::liveRound();
            return gc && !gc->running();
        };
        ASSERT_TRUE(g.runUntil(over, 200.0));
        EXPECT_EQ(audio.playedCount("timerWarning"), 1);
        const game::Round& round = *test::liveRound();
        // Combos add to the score, never to the count; a cut never goes uncounted.
        if (c.scene == 4) {
            EXPECT_GE(round.score(), round.fruitCut());
        }
        EXPECT_EQ(g.engine().counter("cut"), round.fruitCut());
    }
}

// The timer shows the round's length in the frame the round starts, and counts down from there.
TEST(RoundStart, TheTimerShowsTheRoundsLengthFromItsFirstFrame) {
    struct Case {
        int scene;
        const char* length;
        const char* next;
    };
    for (Case c : {Case{3, "1:00", "0:59"}, Case{4, "1:30", "1:29"}}) {
        SCOPED_TRACE(c.scene);
        test::ShippedGame g(c.scene);
        ASSERT_TRUE(g.clickButton("Continue"));
        auto* timer = g.world().find("Timer")->get<eng::Text>();
        EXPECT_EQ(timer->text, "") << "nothing before the round";
        ASSERT_TRUE(g.runUntil(test::ShippedGame::roundStarted, 10.0));
        EXPECT_EQ(timer->text, c.length);
        for (int frame = 0; frame < 30; ++frame) {
            g.frame();
            EXPECT_TRUE(timer->text == c.length || timer->text == c.next) << timer->text << " at frame " << frame;
        }
    }
}

}  // namespace
