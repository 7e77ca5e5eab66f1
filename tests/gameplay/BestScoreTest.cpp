/*
 * Plays one seeded Arcade round through the shipped scenes and compares the highest score seen on
 * the way with what the store, the round and each screen report afterwards. Control runs in the
 * order a player would go: Continue, sweeps until the round ends, the game-over panel, Home, then
 * the leaderboard. Each stage needs the one before it, so a missing button or object stops the
 * test there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/Round.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StoredRecords.h"
#include "menus/MainMenu.h"
#include "platform/ServicesScreen.h"
#include "support/ShippedGame.h"

namespace {

// Random sweeps through an Arcade round: bombs take the score down again after its peak.
// Whatever the round's end, the best it reached stays, and every screen shows that one value.
TEST(BestScore, ARoundsBestStaysAndEveryScreenShowsTheSameOne) {
    struct Case {
        int storedBefore;  ///< raised in the store after start-up, as a leaderboard sync does
    };
    // With 0 stored the expected best is the peak itself; with 500 it is the larger of the peak
    // and 500, so a lower peak must leave the stored value alone.
    for (Case c : {Case{0}, Case{500}}) {
        SCOPED_TRACE(c.storedBefore);
        test::ShippedGame g(3, 1);
        g.run(0.8);
        if (c.storedBefore) g.store().setInt(game::keys::highestArcade, c.storedBefore);
        ASSERT_TRUE(g.clickButton("Continue"));
        g.run(0.1);
        // A fixed seed repeats the same sweeps in both cases.
        std::mt19937 rng(2);
        std::uniform_real_distribution<float> height(180.0f, 560.0f);
        int peak = 0;
        auto* gc = test::liveRound();
        ASSERT_NE(gc, nullptr);
        // The 120 s limit keeps a round that never ends from hanging the test; the check after the
        // loop then fails.
        while (gc->running() && g.now() < 120.0) {
            const float y0 = height(rng), y1 = height(rng);
            g.swipe({80.0f, y0}, {1200.0f, y1}, 12);
            for (int f = 0; f < 24 && gc->running(); ++f) {
                g.frame();
                // Sampled frame by frame, because the score can fall again before the round ends.
                peak = std::max(peak, gc->score());
            }
        }
        ASSERT_FALSE(gc->running());
        const int final = gc->score();
        // If the round ended at its peak, code that stored the final score would pass unnoticed,
        // so such a run proves nothing and is stopped.
        ASSERT_LT(final, peak) << "the sweeps should have cut a bomb after the peak";
        const int best = std::max(peak, c.storedBefore);
        EXPECT_EQ(g.store().getInt(game::keys::highestArcade, 0), best);
        EXPECT_EQ(gc->best(), best);
        auto* controller = g.world().findObjectOfType<game::GameController>();
        EXPECT_EQ(controller->bestText->text, std::to_string(best)) << "the HUD";
        g.run(3.0);
        auto* menu = game::SettingsAndPauseMenu::current(g.world());
        EXPECT_EQ(menu->menuScoreField->text, std::to_string(best)) << "the game-over panel";
        EXPECT_EQ(menu->roundScoreField->text, std::to_string(final));
        // The comparison is strict: a peak that only equals the stored best earns no mark.
        EXPECT_EQ(menu->newBestMark->activeInHierarchy(), c.storedBefore < peak);

        g.run(5.0);  // the full-screen spot after a game over
        ASSERT_TRUE(g.clickButton("Home", "Panel"));
        ASSERT_TRUE(g.runUntil([&] { return g.world().currentScene() == 1; }, 5.0));
        g.run(1.0);
        auto* home = g.world().findObjectOfType<game::MainMenu>();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->bestTexts[static_cast<std::size_t>(game::GameModes::Arcade)]->text, std::to_string(best))
            << "the main menu";
        if (c.storedBefore == 0) {  // the leaderboard holds the scores reported in play
            ASSERT_TRUE(g.clickButton("icon_leaderboard"));
            g.run(0.5);
            auto* board = g.world().findObjectOfType<game::ServicesScreen>(true);
            ASSERT_NE(board, nullptr);
            ASSERT_GE(board->rows.size(), 3u);
            EXPECT_EQ(board->rows[2][0]->text, "Arcade");
            EXPECT_EQ(board->rows[2][2]->text, std::to_string(best)) << "the leaderboard screen";
        }
    }
}

}  // namespace
