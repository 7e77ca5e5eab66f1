/*
 * Checks the state that lives outside a single round: the per-engine session with its switches,
 * and the counters, experience and switch texts kept in the settings store. Each test builds its
 * own harness, so what one writes is not there for the next.
 */
#include <gtest/gtest.h>

#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"
#include "support/Harness.h"

namespace {

TEST(Session, EachEngineStartsAFreshOne) {
    {
        // The inner block destroys the first harness before the second is built, so the changes
        // made here could only survive through something shared between engines.
        test::Harness h;
        game::Session& run = game::session(h.engine);
        EXPECT_TRUE(run.music);
        EXPECT_TRUE(run.sound);
        EXPECT_FLOAT_EQ(run.splatterDepth, 55.0f);
        EXPECT_EQ(run.lastRound.score, 0);
        EXPECT_EQ(&game::session(h.engine), &run) << "one per engine";
        run.sound = false;
        // The call returns a reference into the session, so assigning to it changes the stored
        // flag.
        run.skipInfoPopUpOf(game::GameModes::Relax) = true;
    }
    test::Harness h;
    EXPECT_TRUE(game::session(h.engine).sound) << "nothing carries over to the next run";
    EXPECT_FALSE(game::session(h.engine).skipInfoPopUpOf(game::GameModes::Relax));
}

TEST(StoredRecords, LevelIsExperienceOverFiveHundredAndExperienceNeverWraps) {
    // The division drops the remainder: 1499 / 500 gives 2, and 1500 is the first value to give 3.
    for (auto [xp, level] : {std::pair{0, 0}, {499, 0}, {500, 1}, {999, 1}, {1499, 2}, {1500, 3}})
        EXPECT_EQ(game::levelOf(xp), level) << xp;
    test::Harness h;
    EXPECT_EQ(game::storedExperience(h.store.get()), 0);
    // A null store reads as no experience.
    EXPECT_EQ(game::storedExperience(nullptr), 0);
    game::addExperience(*h.store, 1250);
    EXPECT_EQ(h.store->getInt(game::Tags::experience), 1250);
    h.store->setInt(game::Tags::experience, 2147483600);
    // 2147483600 + 100 would pass the largest 32-bit int by 53, so the sum must stop at
    // 2147483647.
    game::addExperience(*h.store, 100);
    EXPECT_EQ(game::storedExperience(h.store.get()), 2147483647);
}

TEST(StoredRecords, CountersCountFromOne) {
    test::Harness h;
    // A key not yet written counts as 0, which makes the first bump return 1.
    EXPECT_EQ(game::bumpCounter(*h.store, game::keys::overClassic), 1);
    game::bumpCounter(*h.store, game::keys::overClassic);
    EXPECT_EQ(game::bumpCounter(*h.store, game::keys::overClassic), 3);
    EXPECT_EQ(h.store->getInt(game::keys::overClassic), 3);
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
    // A missing key switches on and is written as true; a stored true or false overrides the value
    // before; text that is neither leaves both the switch and the store as they were.
    for (Case c : {Case{"", false, true, "true"}, Case{"true", false, true, "true"}, Case{"false", true, false, "false"},
                   Case{"maybe", false, false, "maybe"}, Case{"maybe", true, true, "maybe"}}) {
        test::Harness h;
        if (*c.stored) h.store->setString(game::keys::musicTap, c.stored);
        bool sw = c.before;
        game::initialiseSwitch(*h.store, game::keys::musicTap, sw);
        EXPECT_EQ(sw, c.after) << "stored '" << c.stored << "'";
        EXPECT_EQ(h.store->getString(game::keys::musicTap), c.storedAfter);
    }
}

}  // namespace
