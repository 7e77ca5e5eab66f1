/*
 * Checks how the throws of a Classic game build up, from the shipped scene down to the launcher's
 * own stages. One test lets the opening run untouched, one lets the built-in player carry on past
 * a minute, and both count tagged objects frame by frame over several seeds. The last replaces the
 * ramp with two short stages, so that a change of stage can be seen within seconds.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/GameController.h"
#include "gameplay/Round.h"
#include "gameplay/Tags.h"
#include "launching/LauncherController.h"
#include "support/RoundFixture.h"
#include "support/ShippedGame.h"
#include "support/ShippedScene.h"

namespace {

int activeWithTag(eng::World& w, const char* tag) { return static_cast<int>(w.findAllWithTag(tag).size()); }

// The shipped Classic scene, nobody slicing: the opening throws single fruit with gaps a
// newcomer can read, no bomb comes early, and three misses cannot come within 10 s.
TEST(ClassicOpening, SingleFruitFirstNoEarlyBombsAndNoGameOverWithinTenSeconds) {
    for (std::uint64_t seed = 1; seed <= 9; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::ShippedScene s(2);
        // Seeded before Continue, so that the throws of the round follow from this seed.
        s.h.engine.seedRandom(seed);
        ASSERT_TRUE(s.click("Continue"));
        const double start = s.h.engine.time().realtimeSinceStartup();
        auto since = [&] { return s.h.engine.time().realtimeSinceStartup() - start; };
        int mostFruitEarly = 0, bombsEarly = 0;
        while (since() < 10.0) {
            s.idle();
            mostFruitEarly = std::max(mostFruitEarly, activeWithTag(s.world(), game::Tags::fruitTag));
            // Adds up over frames, so one bomb in view for 30 frames counts 30. Only zero or not
            // zero has a meaning here.
            bombsEarly += activeWithTag(s.world(), game::kBombOrPowerUpTag);
        }
        const auto* gc = test::liveRound();
        ASSERT_NE(gc, nullptr);
        EXPECT_TRUE(gc->running()) << "over within 10 s of Continue";
        EXPECT_LT(gc->misses(), 3);
        EXPECT_GE(mostFruitEarly, 1) << "fruit are thrown: without any, the checks here hold for nothing";
        EXPECT_LE(mostFruitEarly, 2) << "one fruit a throw, the next while the last one falls";
        EXPECT_EQ(bombsEarly, 0) << "a bomb in the first 10 s";
    }
}

// The built-in player keeps the game going: the throws grow into salvos, and bombs come later.
TEST(ClassicOpening, ThrowsGrowAndBombsComeOnlyLater) {
    int seedsPastAMinute = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::ShippedGame g(2, seed);
        g.autoplay(1.0f, seed);
        while (!test::liveRound() && g.now() < 5.0) g.frame();
        const auto* gc = test::liveRound();
        ASSERT_NE(gc, nullptr) << "the player pressed Continue";
        // Timed from the first frame with a live round, so the wait for the player to press
        // Continue is not counted.
        const double start = g.now();
        auto since = [&] { return g.now() - start; };
        int bombsEarly = 0, mostFruitLater = 0, bombsLater = 0;
        // Also stops when the game ends, since a lost round would throw nothing more.
        while (since() < 20.0 && gc->running()) {
            g.frame();
            bombsEarly += activeWithTag(g.world(), game::kBombOrPowerUpTag);
        }
        EXPECT_EQ(bombsEarly, 0) << "a bomb in the first 20 s";
        while (since() < 65.0 && gc->running()) {
            g.frame();
            mostFruitLater = std::max(mostFruitLater, activeWithTag(g.world(), game::Tags::fruitTag));
            bombsLater += activeWithTag(g.world(), game::kBombOrPowerUpTag);
        }
        // A game lost before 65 s may not have reached the bigger throws, so it is left out of the
        // two checks below instead of failing them.
        if (!gc->running()) continue;
        ++seedsPastAMinute;
        EXPECT_GE(mostFruitLater, 3);
        EXPECT_GT(bombsLater, 0);
    }
    // Without this, the test would pass with every seed skipped and nothing about the later throws
    // checked.
    EXPECT_GT(seedsPastAMinute, 0) << "no game lasted a minute";
}

// Stages take over by seconds of play; a size left above a stage's maximum falls back at once
// (it only falls back on equality, so it would otherwise grow for good).
TEST(LaunchRamp, EachStageSetsItsValuesAndPullsTheSalvoSizeUnderItsMaximum) {
    test::RoundFixture round(game::GameModes::Classic, 2);
    auto& l = *round.launcher;
    // The two stages differ in every value checked below, so a value left over from the first
    // shows up. The first maximum of 9 lets the fruit salvo grow well above the second's 4, which
    // sets up the case of a size left too high.
    l.ramp = {
        {.from = 0.0f,
         .timeBetweenLaunches = 0.5f,
         .maxWaitTime = 0.1f,
         .maximumSimultaneousFruitLaunches = 9,
         .resetFruitLauncherAmount = 6,
         .maxBombSalvoAmt = 4,
         .bombs = false},
        {.from = 5.0f,
         .timeBetweenLaunches = 1.5f,
         .maxWaitTime = 0.3f,
         .maximumSimultaneousFruitLaunches = 4,
         .resetFruitLauncherAmount = 2,
         .maxBombSalvoAmt = 2},
    };
    round.start();
    // Four seconds stay short of the second stage at 5 s; the 1.5 s run further down crosses it.
    round.h.run(4.0);
    EXPECT_EQ(l.rampStage, 0);
    EXPECT_FLOAT_EQ(l.salvo.timeBetweenLaunches, 0.5f);
    // The size grows to the maximum and drops to the reset amount on reaching it, so after the
    // first fall it moves between 6 and 8.
    EXPECT_GE(l.fruitSalvo(), 6) << "only fruit decisions so far: the size grew from 1 and fell back to 6";
    EXPECT_LT(l.fruitSalvo(), 9);
    EXPECT_EQ(l.bombSalvo(), 1) << "bombs held back";
    round.h.run(1.5);
    EXPECT_EQ(l.rampStage, 1);
    EXPECT_FLOAT_EQ(l.salvo.timeBetweenLaunches, 1.5f);
    EXPECT_FLOAT_EQ(l.salvo.maxWaitTime, 0.3f);
    EXPECT_EQ(l.salvo.maximumSimultaneousFruitLaunches, 4);
    // The size carried over was at least 6, already past 4, so waiting for it to equal 4 would
    // never bring it down.
    EXPECT_LT(l.fruitSalvo(), 4);
    // A long run gives many more decisions, to show that the size stays under the maximum and was
    // not merely low for a moment.
    round.h.run(30.0);
    EXPECT_LT(l.fruitSalvo(), 4);
    // Bombs are allowed to stand at their maximum of 2, while the fruit size must stay below its
    // own.
    EXPECT_LE(l.bombSalvo(), 2);
}

}  // namespace
