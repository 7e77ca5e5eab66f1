/*
 * Holds each game mode to its entry in the rules table, in three ways. The first test loads every
 * mode's scene and compares its pools, texts and timer with the entry; the second plays up to each
 * achievement's score and looks for the unlock in the store; the third reads the source tree as
 * text. The first two loop over allModeRules(), so a mode added to that table is covered without a
 * change here.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "gameplay/ModeRules.h"
#include "gameplay/Round.h"
#include "launching/ObjectPoolScript.h"
#include "platform/LocalGameServices.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "slicing/DestroyFruit.h"
#include "support/ShippedGame.h"
#include "support/ShippedScene.h"

namespace {

// Launchers take a bomb or banana from the pool whose number is its `ObjectType`: every mode
// scene must hold its kinds in that order, as many as its rules pool, and show its own texts.
TEST(ModeRules, EachModeScenePoolsItsKindsByTypeAndShowsItsOwnTexts) {
    for (const game::ModeRules& rules : game::allModeRules()) {
        SCOPED_TRACE(rules.name);
        test::ShippedScene s(rules.scene);
        eng::SceneObject* pools = s.world().find("OtherPools");
        ASSERT_NE(pools, nullptr);
        // The count must match exactly before the loop below indexes children by type.
        ASSERT_EQ(static_cast<std::size_t>(pools->childCount()), game::kObjectTypes);
        for (std::size_t type = 0; type < game::kObjectTypes; ++type) {
            const auto* pool = pools->child(static_cast<int>(type))->get<game::ObjectPoolScript>();
            ASSERT_NE(pool, nullptr);
            EXPECT_EQ(static_cast<int>(pool->pooledObjects.size()), rules.pooled[type]) << "type " << type;
            for (const auto& o : pool->pooledObjects) {
                ASSERT_TRUE(o);
                const auto* hit = o->get<game::DestroyBombOrPowerUp>();
                ASSERT_NE(hit, nullptr);
                // The right number of objects is not enough: a pool in the wrong place would make
                // a launcher throw the wrong kind.
                EXPECT_EQ(static_cast<std::size_t>(hit->oType), type);
            }
        }
        const eng::SceneObject* info = s.world().find("InfoCanvas");
        ASSERT_NE(info, nullptr);
        bool titled = false, told = false;
        // The title and the info may sit in different text objects, so each is searched for on its
        // own and both must turn up.
        for (const auto* t : info->getAllInChildren<eng::Text>(true)) {
            titled = titled || t->text == rules.title;
            told = told || t->text == rules.info;
        }
        EXPECT_TRUE(titled && told);
        // Comparing unequal with the negated flag asks for a timer exactly when the mode is timed,
        // so an untimed scene that has one fails too.
        EXPECT_NE(s.world().find("Timer") != nullptr, !rules.timed()) << "a timer shows only in a timed mode";
    }
}

// The cut that lifts a mode's best to an achievement's score unlocks that achievement, and the
// score goes to the mode's own leaderboard.
TEST(ModeRules, TheCutThatReachesAnAchievementsScoreUnlocksIt) {
    for (const game::ModeRules& rules : game::allModeRules()) {
        for (const game::Achievement& a : rules.achievements) {
            SCOPED_TRACE(a.name);
            // A new game for each achievement keeps an unlock or a best score from reaching the
            // next one.
            test::ShippedGame g(rules.scene);
            ASSERT_TRUE(g.clickButton("Continue"));
            ASSERT_TRUE(g.runUntil(test::ShippedGame::roundStarted, 10.0));
            game::DestroyFruit* fruit = nullptr;
            // Takes a fruit that belongs to the scene but is not in flight, so the cut below is
            // the only one this test makes; the last match wins.
            for (auto* f : g.world().findObjectsOfType<game::DestroyFruit>(true))
                if (f->inGameScene && !f->object().activeInHierarchy()) fruit = f;
            ASSERT_NE(fruit, nullptr);
            fruit->object().setActive(true);
            // The live score and the stored best both start one point short. For a score of 50
            // both are 49, and one cut has to lift both to 50.
            test::setScore(*test::liveRound(), a.score - 1);
            g.store().setInt(rules.highestKey, a.score - 1);
            const std::string key = game::LocalGameServices::achievementKey(a.name);
            // Shows that one point short does not unlock, so the unlock seen later comes from the
            // cut.
            EXPECT_NE(g.store().getString(key), game::LocalGameServices::kUnlocked);
            // No frame runs between the cut and the checks, so the best, the unlock and the
            // leaderboard score must all be written within this call.
            fruit->CutFruit(0);
            EXPECT_EQ(g.store().getInt(rules.highestKey), a.score);
            EXPECT_EQ(g.store().getString(key), game::LocalGameServices::kUnlocked);
            EXPECT_EQ(g.store().getInt(rules.leaderboard), a.score);
        }
    }
}

// Modes differ only through their rules: no source file but the rules' own branches on a mode.
TEST(ModeRules, NoSourceOutsideTheRulesSwitchesOverModes) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(PB_SOURCE_DIR) / "src";
    const fs::path rules = src / "gameplay" / "ModeRules.h";
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        // The rules' own header is the one file allowed to branch on a mode.
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || entry.path() == rules) continue;
        ++scanned;
        std::ifstream in(entry.path());
        std::string line;
        // A plain text match on each line, so the phrase counts even inside a comment; the line
        // number is kept for the failure message.
        for (int n = 1; std::getline(in, line); ++n)
            EXPECT_EQ(line.find("case GameModes::"), std::string::npos)
                << fs::relative(entry.path(), src).string() << ":" << n << ": " << line;
    }
    // With a wrong folder the loop could find nothing to object to and pass, so a minimum number
    // of files is required.
    EXPECT_GT(scanned, 300) << "the scan found too few files: is PB_SOURCE_DIR right?";
}

}  // namespace
