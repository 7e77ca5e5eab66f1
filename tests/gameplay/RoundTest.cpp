/*
 * Drives the countdown timer and the game controller on a small built-up round instead of a
 * shipped scene. Tests set the clock, the misses or the score directly, step frames with tick or
 * run, and then read the marks, panels, sounds and stored records. Most results appear only once a
 * frame has run, so the step between a change and its check matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "gameplay/AdsController.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"
#include "support/RoundFixture.h"

namespace {

using game::GameModes;

TEST(CountdownTimer, TextFormatAndTheCountItself) {
    for (auto [m, s, text] : {std::tuple{1, 0, "1:00"}, {0, 59, "0:59"}, {0, 7, "0:07"}, {12, 5, "12:05"}})
        EXPECT_EQ(game::CountdownTimer::format(m, s), text);
    test::RoundFixture f(GameModes::Arcade);
    // Just under two minutes: the fraction must be dropped, giving 1:59, where rounding would give
    // 2:00 or 1:60.
    f.clock->StartTimer(119.9999f);
    EXPECT_EQ(f.clockText->text, "1:59") << "the time left from the first text on";
    f.h.tick();
    EXPECT_EQ(f.clock->minutes, 1);
    EXPECT_EQ(f.clock->seconds, 59) << "seconds never reach 60";
    f.h.run(0.25);
    EXPECT_EQ(f.clockText->text, "1:59");
}

// From 8 s with flashing set at 5 s: after 2 s there are 6 left and the start colour holds, after
// 4 s there are 4 left and it flashes, and after 8.1 s the time is used up.
TEST(CountdownTimer, RunsOutAfterItsGameTimeAndFlashesNearTheEnd) {
    test::RoundFixture f(GameModes::Arcade);
    f.clock->timeTextStartsFlashing = 5.0f;
    f.clock->StartTimer(8.0f);
    f.h.run(2.0);
    EXPECT_EQ(f.clockText->color, f.clock->startColor);
    f.h.run(2.0);
    EXPECT_EQ(f.clockText->color, f.clock->flashingColor);
    f.h.run(4.1);
    EXPECT_TRUE(f.clock->stop);
    EXPECT_LE(f.clock->timeLeft, 0.0f);
    EXPECT_EQ(f.clock->minutes, 0);
    EXPECT_EQ(f.clock->seconds, 0);
}

TEST(CountdownTimer, WarningSoundOnceInTheLastSixSecondsAndPauseLogs) {
    test::RoundFixture f(GameModes::Arcade);
    f.clock->StartTimer(6.5f);
    // 6.5 - 0.4 leaves 6.1 s, still too early; the next 0.2 s brings it to 5.9 and the sound
    // plays.
    f.h.run(0.4);
    EXPECT_EQ(f.audio().playedCount("cue"), 0);
    f.h.run(0.2);
    EXPECT_EQ(f.audio().playedCount("cue"), 1);
    // PauseGame is a toggle: this call pauses, and the second one below resumes.
    f.menu->PauseGame();
    const auto before = f.h.logLines().size();
    f.h.tick(3);
    EXPECT_EQ(f.h.logLines().size() - before, 3u);
    EXPECT_EQ(f.h.logLines().back(), "pause..");
    f.menu->PauseGame();
    // About 3.9 s are left after this, still inside the warning range, so a forgotten "already
    // played" state would show as a second sound.
    f.h.run(2.0);
    EXPECT_EQ(f.audio().playedCount("cue"), 1) << "once per scene, even after a pause";
}

TEST(CountdownTimer, SilentWithSoundOff) {
    test::RoundFixture f(GameModes::Arcade);
    game::session().sound = false;
    // The clock starts at 5 s, already within the last six, so the warning would be due at once if
    // sound were on.
    f.clock->StartTimer(5.0f);
    f.h.run(1.0);
    EXPECT_EQ(f.audio().playedCount("cue"), 0);
    for (const auto& l : f.h.logLines()) EXPECT_NE(l, "play");
}

TEST(GameController, ClassicMissesTurnOnlyTheirOwnMarkAndTheThirdEndsTheGame) {
    test::RoundFixture f(GameModes::Classic, 2);
    f.start();
    for (auto* b : f.blue) EXPECT_TRUE(b->activeSelf());
    // With both misses landing before the tick, only the mark of the second turns red; the first
    // is passed over and stays blue.
    test::miss(*f.round, 2);  // two misses in one frame
    f.h.tick();
    EXPECT_TRUE(f.blue[0]->activeSelf());
    EXPECT_FALSE(f.red[0]->activeSelf());
    EXPECT_TRUE(f.red[1]->activeSelf());
    EXPECT_TRUE(f.gc->gameIsRunning());
    EXPECT_EQ(f.audio().playedCount("cue"), 1);
    f.h.tick(10);
    EXPECT_EQ(f.audio().playedCount("cue"), 1) << "once per miss count, not every frame";
    // Set before the last miss, because the game over writes this score as both the best and the
    // experience.
    test::setScore(*f.round, 12);
    test::miss(*f.round, 1);
    f.h.tick();
    EXPECT_FALSE(f.gc->gameIsRunning());
    EXPECT_TRUE(f.red[2]->activeSelf());
    EXPECT_TRUE(f.gc->gameOverPanel->activeSelf());
    EXPECT_TRUE(f.menu->gameoverlable->activeSelf());
    EXPECT_FALSE(f.menu->pauselable->activeSelf());
    EXPECT_EQ(f.h.store->getInt(game::keys::overClassic), 1);
    EXPECT_EQ(f.h.store->getInt(game::keys::highestClassic), 12);
    EXPECT_EQ(f.h.store->getInt(game::keys::playerExperience), 12);
    f.h.run(2.0);
    EXPECT_TRUE(f.menu->menuOnly()) << "the menu is called up after waitForMenuAtEnd";
}

TEST(GameController, AGameOverBombEndsClassicOnTheNextFrameButNotTheTimedModes) {
    {
        test::RoundFixture f(GameModes::Classic, 2);
        f.gc->slicerGO = &f.h.world().create("Slicer");
        f.start();
        f.gc->TakeFruitAndEndGame();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(f.blue[static_cast<std::size_t>(i)]->activeSelf());
            EXPECT_TRUE(f.red[static_cast<std::size_t>(i)]->activeSelf());
        }
        EXPECT_FALSE(f.gc->slicerGO->activeSelf());
        // The call changes the marks and the slicer at once, but the round ends only when the next
        // frame looks at them.
        EXPECT_TRUE(f.gc->gameIsRunning());
        f.h.tick();
        EXPECT_FALSE(f.gc->gameIsRunning());
    }
    test::RoundFixture f(GameModes::Arcade);
    f.start();
    f.gc->TakeFruitAndEndGame();
    f.h.tick(5);
    EXPECT_TRUE(f.gc->gameIsRunning());
}

TEST(GameController, TimedModesEndAtOneHundredthOfASecondLeftOnlyOnceStarted) {
    test::RoundFixture f(GameModes::Relax);
    f.start();
    f.timer->timeLeft = 0.0f;
    f.h.run(3.0);
    EXPECT_TRUE(f.gc->gameIsRunning()) << "not before the round has started";
    f.h.run(1.0);
    ASSERT_TRUE(f.round->started());
    f.timer->stop = true;  // hold the clock still
    // 0.011 s keeps the round alive and 0.01 s ends it, so the limit itself counts as over.
    f.timer->timeLeft = 0.011f;
    f.h.tick();
    EXPECT_TRUE(f.gc->gameIsRunning());
    f.timer->timeLeft = 0.01f;
    f.h.tick();
    EXPECT_FALSE(f.gc->gameIsRunning());
    // The fallback of -1 tells a written 0 from a key that was never written.
    EXPECT_EQ(f.h.store->getInt(game::keys::playerExperience, -1), 0) << "a score of 0 still writes the experience";
    EXPECT_FALSE(f.h.store->entries().count(game::keys::highestRelax)) << "equal to the best: not rewritten";
}

TEST(GameController, FullScreenAdvertisementOnEverySecondClassicGameOver) {
    struct CountingAds : game::AdsController {
        // Points at the test's own counter, which outlives the fixtures, so the total carries on
        // from game to game.
        int* shown;
        explicit CountingAds(int* s) : shown(s) {}
        void ShowFullAds() override { ++*shown; }
    };
    int shown = 0;
    for (int game = 1; game <= 3; ++game) {
        test::RoundFixture f(GameModes::Classic, 2);
        f.h.world().create("Ads").add<CountingAds>(&shown);
        // Each fixture has a new store, so the number of earlier game overs is put back by hand.
        // Game 2 starts from 1, reaches 2 and shows the advertisement; game 3 reaches 3 and adds
        // none.
        if (game > 1) f.h.store->setInt(game::keys::overClassic, game - 1);
        f.start();
        test::miss(*f.round, 3);
        f.h.run(2.5);
        EXPECT_EQ(shown, game >= 2 ? 1 : 0) << "after game over " << game;
    }
}

}  // namespace
