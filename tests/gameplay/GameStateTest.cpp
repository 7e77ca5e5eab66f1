/*
 * Checks how the game's variables and switches start from the settings store and how counters are
 * written back to it. The variables load at the first `gv()` call and then keep their own copy, so
 * a test has to fill the store and register templates before that call. Each test makes its own
 * harness to start afresh.
 */
#include <gtest/gtest.h>

#include "gameplay/GameVariables.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"
#include "support/Harness.h"

namespace {

using game::gv;

TEST(GameVariables, FirstRunStartsFromNothing) {
    test::Harness h;
    EXPECT_EQ(gv().Experience, 0);
    EXPECT_EQ(gv().Level(), 0);
    EXPECT_EQ(gv().ClassicModeHighestScore, 0);
    EXPECT_EQ(gv().ArcadeModeHighestScore, 0);
    EXPECT_EQ(gv().RelaxModeHighestScore, 0);
    EXPECT_FLOAT_EQ(gv().splatterQuadSpawnDistance, 55.0f);
    EXPECT_FLOAT_EQ(gv().soundVolume, 0.8f);
    EXPECT_EQ(gv().screenFaderPrefab, nullptr) << "no fader template: initialisation still completes";
    EXPECT_TRUE(game::GlobalValue::isMusic);
    EXPECT_TRUE(game::GlobalValue::isSound);
}

TEST(GameVariables, LevelIsExperienceOverFiveHundred) {
    test::Harness h;
    // The division drops the remainder: 1499 / 500 gives 2, and one more point gives 3.
    for (auto [xp, level] : {std::pair{0, 0}, {499, 0}, {500, 1}, {999, 1}, {1499, 2}, {1500, 3}}) {
        gv().Experience = xp;
        EXPECT_EQ(gv().Level(), level) << xp;
    }
    gv().Experience = 1234;
    // Setting a level writes its lowest experience, 3 × 500 = 1500, whatever the value was before.
    gv().setLevel(3);
    EXPECT_EQ(gv().Experience, 1500) << "the remainder is dropped";
}

TEST(GameVariables, LoadsTheStoreOnceAtFirstUse) {
    test::Harness h;
    h.store->setInt(game::Tags::experience, 1250);
    h.store->setInt(game::Tags::highestArcadeScore, 90);
    h.store->setInt(game::Tags::highestClassicScore, 40);
    h.store->setInt(game::Tags::highestRelaxScore, 70);
    h.store->setInt(game::keys::backgroundIndex, 3);
    h.store->setInt(game::keys::mutedAudio, 1);
    // Has to come before the first `gv()` below, which takes the fader from this template; without
    // one the prefab stays null.
    h.world().registerTemplate(game::GameVariables::kFaderTemplate,
                               [](eng::World& w) -> eng::SceneObject& { return w.create("fader"); });
    EXPECT_EQ(gv().Experience, 1250);
    EXPECT_EQ(gv().Level(), 2);
    EXPECT_EQ(gv().ArcadeModeHighestScore, 90);
    EXPECT_EQ(gv().ClassicModeHighestScore, 40);
    EXPECT_EQ(gv().RelaxModeHighestScore, 70);
    EXPECT_EQ(gv().dojoBGNum, 3);
    EXPECT_EQ(gv().mutedVolume, 1);
    EXPECT_NE(gv().screenFaderPrefab, nullptr);
    h.store->setInt(game::Tags::highestArcadeScore, 500);  // a later write reaches the next run only
    EXPECT_EQ(gv().ArcadeModeHighestScore, 90);
    // Drops the loaded values, so the next `gv()` reads the store again and finds the 500.
    game::GameVariables::reset();
    EXPECT_EQ(gv().ArcadeModeHighestScore, 500);
}

TEST(StoredRecords, CountersCountFromOne) {
    test::Harness h;
    EXPECT_EQ(game::bumpCounter(*h.store, game::keys::overClassic), 1);
    game::bumpCounter(*h.store, game::keys::overClassic);
    EXPECT_EQ(game::bumpCounter(*h.store, game::keys::overClassic), 3);
    EXPECT_EQ(h.store->getInt(game::keys::overClassic), 3);
    // The largest 32-bit signed value: one more would overflow, so the counter stays where it is.
    h.store->setInt(game::keys::overArcade, 2147483647);
    EXPECT_EQ(game::bumpCounter(*h.store, game::keys::overArcade), 2147483647) << "never wraps";
}

TEST(StoredRecords, SwitchInitialisation) {
    struct Case {
        const char* stored;
        bool before;
        bool after;
        const char* storedAfter;
    };
    // A stored "true" or "false" overrides the switch's earlier value. Other text such as "maybe"
    // leaves both the switch and the store as they were, which is why it is tried with the switch
    // off and on.
    for (Case c : {Case{"", false, true, "true"}, Case{"true", false, true, "true"}, Case{"false", true, false, "false"},
                   Case{"maybe", false, false, "maybe"}, Case{"maybe", true, true, "maybe"}}) {
        test::Harness h;
        // An empty `stored` leaves the key unset instead of writing an empty text.
        if (*c.stored) h.store->setString(game::keys::musicTap, c.stored);
        bool sw = c.before;
        game::initialiseSwitch(*h.store, game::keys::musicTap, sw);
        EXPECT_EQ(sw, c.after) << "stored '" << c.stored << "'";
        EXPECT_EQ(h.store->getString(game::keys::musicTap), c.storedAfter);
    }
}

}  // namespace
