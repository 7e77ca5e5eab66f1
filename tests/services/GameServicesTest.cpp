/*
 * Drives leaderboards, achievements, house ads and share links through a test harness, with no
 * outside service involved. Each test builds its own Harness, acts through the game's entry
 * points, then reads the result from the harness's store, the engine's counters or the objects'
 * active flags. Service and ad tests reach shared state through the engine's session, so objects
 * must be set up before the sign-in or tick that acts on them.
 */
#include <gtest/gtest.h>

#include "gameplay/Session.h"
#include "platform/LocalGameServices.h"
#include "services/ScoreReporter.h"
#include "support/Harness.h"

namespace {

// Installs the local services before a test adds any object. services() fetches them back from the
// session, so the tests exercise the instance the session holds.
struct ServicesFixture {
    test::Harness h;
    ServicesFixture() { game::session(h.engine).installGameServices(std::make_unique<game::LocalGameServices>()); }
    game::GameServices& services() { return game::session(h.engine).gameServices(); }
};

TEST(GameServices, ABetterLeaderboardScoreIsRestoredAfterSignInAndALowerOneIsNot) {
    struct Case {
        // board is the leaderboard's score, stored the local best before sign-in, and after the
        // local best expected once it is done.
        int board, stored, after;
        bool disable;
    };
    // 300 over 200 raises the local best to 300, while 150 or an equal 200 leaves it at 200. With
    // the reporter disabled even 300 changes nothing.
    for (Case c :
         {Case{300, 200, 300, false}, Case{150, 200, 200, false}, Case{200, 200, 200, false}, Case{300, 200, 200, true}}) {
        ServicesFixture f;
        f.h.store->setInt("leaderboard_arcade", c.board);
        f.h.store->setInt("highestArcadeModeScore", c.stored);
        f.h.world().create("Reporter").add<game::ScoreReporter>().disable = c.disable;
        // No tick runs in this test, so the restored score has to be in the store by the time this
        // call returns.
        f.services().initialise();
        EXPECT_TRUE(f.services().isInitialised());
        EXPECT_EQ(f.h.store->getInt("highestArcadeModeScore"), c.after) << c.board << " over " << c.stored;
        EXPECT_FALSE(f.h.store->entries().count("highestClassicModeScore")) << "no entry: nothing restored";
    }
}

TEST(GameServices, TheLeaderboardKeepsTheBestAndAnAchievementCountsOnce) {
    ServicesFixture f;
    f.services().reportScore("leaderboard_relax", 40);
    f.services().reportScore("leaderboard_relax", 12);
    f.services().reportScore("leaderboard_nowhere", 99);
    EXPECT_EQ(f.h.store->getInt("leaderboard_relax"), 40);
    EXPECT_FALSE(f.h.store->entries().count("leaderboard_nowhere"));
    f.services().unlockAchievement("advance");
    f.services().unlockAchievement("advance");
    EXPECT_EQ(f.h.store->getString("achievement_advance"), "unlocked");
    // The stored string would read the same after one unlock or two; the counter shows that the
    // second was ignored.
    EXPECT_EQ(f.h.engine.counter("achievements"), 1);
}

TEST(GameServices, OnlyTheFirstScoreReporterStays) {
    ServicesFixture f;
    f.h.world().create("A").add<game::ScoreReporter>();
    f.h.world().create("B").add<game::ScoreReporter>();
    f.h.tick();
    EXPECT_EQ(f.h.world().findObjectsOfType<game::ScoreReporter>().size(), 1u);
    EXPECT_NE(f.h.world().find("A"), nullptr);
}

}  // namespace

#include "platform/HouseAds.h"

namespace {

TEST(HouseAds, TheFullScreenSpotShowsOnceClosesItselfAndIsReadyAgain) {
    test::Harness h;
    auto& o = h.world().create("Ads");
    auto& banner = h.world().create("Banner", &o);
    auto& spot = h.world().create("Spot", &o);
    auto& ads = o.add<game::HouseAds>();
    ads.banner = &banner;
    ads.interstitial = &spot;
    h.tick();
    EXPECT_FALSE(banner.activeSelf()) << "a loaded banner waits to be shown";
    EXPECT_FALSE(spot.activeSelf());
    game::AdsController::ShowAdsBanner(h.engine);
    EXPECT_TRUE(banner.activeSelf());
    game::AdsController::HideAds(h.engine);
    EXPECT_FALSE(banner.activeSelf());
    game::AdsController::ShowAds(h.engine);
    EXPECT_TRUE(spot.activeSelf());
    game::AdsController::ShowAds(h.engine);  // not loaded again until this one closes
    EXPECT_EQ(h.engine.counter("adsShown"), 1);
    h.engine.time().setTimeScale(0.0f);  // the spot runs in real time
    // Game time stands still here, so the spot must close within 3.6 seconds without it. Its exact
    // length is not checked.
    h.run(3.6);
    EXPECT_FALSE(spot.activeSelf());
    game::AdsController::ShowAds(h.engine);
    EXPECT_EQ(h.engine.counter("adsShown"), 2);
    // Closes the second showing by hand, with no time run since it opened.
    ads.closeInterstitial();
    EXPECT_FALSE(spot.activeSelf());
}

TEST(HouseAds, ASecondControllerRemovesItself) {
    test::Harness h;
    h.world().create("First").add<game::HouseAds>();
    h.tick();
    h.world().create("Second").add<game::HouseAds>();
    h.tick();
    EXPECT_EQ(h.world().findObjectsOfType<game::HouseAds>().size(), 1u);
    // Reading through the session also checks that removing the second controller neither cleared
    // nor replaced the first one's registration.
    EXPECT_EQ(game::session(h.engine).ads->object().name, "First");
}

}  // namespace

#include "pb_config.h"
#include "services/ShareIntent.h"
#include "support/RecordingPlatform.h"

namespace {

TEST(ShareIntent, ShareSendsTheGamesOwnAddressElseTheBuildsAndRateTheBuilds) {
    {
        test::Harness h;
        // Declared after the harness, so it is destroyed first, while the engine it was given
        // still exists.
        test::RecordingPlatform::Scope platform(h.engine);
        EXPECT_EQ(game::ShareIntent::shareLink(*platform.calls), PB_SHARE_URL) << "the desktop has no address of its own";
        platform.calls->address = "https://games.example.test/pulpblade/";
        EXPECT_EQ(game::ShareIntent::shareLink(*platform.calls), "https://games.example.test/pulpblade/")
            << "a page shares itself";
        EXPECT_EQ(game::ShareIntent::shareText(*platform.calls),
                  std::string("Download ") + PB_PRODUCT_NAME + " from https://games.example.test/pulpblade/");
    }
    // rateLink takes no platform, so a page's own address cannot affect it as it does shareLink.
    EXPECT_EQ(game::ShareIntent::rateLink(), PB_RATE_URL);
    // Never a made-up store: only what the build was told, and only over https.
    for (const std::string& link : {std::string(PB_SHARE_URL), std::string(PB_RATE_URL)})
        EXPECT_TRUE(link.empty() || link.rfind("https://", 0) == 0) << link;
    EXPECT_EQ(std::string(PB_SHARE_URL).find("play.google.com"), std::string::npos);
}

}  // namespace
