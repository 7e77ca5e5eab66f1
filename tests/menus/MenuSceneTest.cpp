/*
 * Plays the menu and mode scenes as a user would, with clicks, swipes and keys sent through the
 * fixture, and checks what is then shown, heard and stored. UI objects are found by their path in
 * the scene, so the path prefixes and small helpers below serve many tests. After an action a test
 * runs the clock long enough for the pop-up, rewarded spot or fade to finish, since checking
 * sooner would see the state in between. Results are read from several places that must agree: the
 * object tree, the key store, the session and the engine's counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>

#include "customisation/AdmobController.h"
#include "customisation/BladeManager.h"
#include "customisation/BladeTrail.h"
#include "customisation/SelectDojoBackground.h"
#include "customisation/ThemesManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModes.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/Tags.h"
#include "menus/MainMenu.h"
#include "pb_config.h"
#include "platform/LocalGameServices.h"
#include "powerups/ChromaticAberration.h"
#include "powerups/FrenzyEffect.h"
#include "powerups/SimpleCameraShake.h"
#include "services/ShareIntent.h"
#include "slicing/DestroyFruit.h"
#include "support/MenuFixture.h"

namespace {

// The prefixes end in a slash, so a child's name can be appended directly.
const std::string kBottom = "MenuButtons/BottomButtons/";
const std::string kStore = "StoreCanvas/Store/Panel/";
const std::string kSettings = "SettingsCanvas/Settings/Panel/";

// Matches a whole log line; loggedPart is for lines whose ending varies, such as a failure
// message.
bool logged(const test::MenuFixture& f, const std::string& line) {
    const auto& lines = f.h.logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
bool loggedPart(const test::MenuFixture& f, const std::string& part) {
    for (const auto& l : f.h.logLines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}
// Neither the object nor its image is checked, so the path must lead to an existing UiImage: the
// store has to be open before its tiles are looked at.
eng::SpritePtr look(test::MenuFixture& f, const std::string& path) { return f.find(path)->get<eng::UiImage>()->sprite; }
std::string text(test::MenuFixture& f, const std::string& path) {
    eng::SceneObject* o = f.find(path);
    return o && o->get<eng::Text>() ? o->get<eng::Text>()->text : "<none>";
}

/// A press and release in the middle of the field, away from every button and fruit.
void swipeOnField(test::MenuFixture& f) { f.clickAt({640.0f, 220.0f}); }

TEST(MenuScene, TheTrailIsTheBladeInUseFromTheFirstRunAndAChoiceShowsOnTheNextSwipe) {
    test::MenuFixture f;
    auto* cut = f.world().findObjectOfType<game::BladeTrail>();
    ASSERT_NE(cut, nullptr);
    // Blades are items 11 and up and materials start at 0, so item 11 uses material 0 and item 12
    // uses material 1.
    ASSERT_EQ(cut->trailMaterials.size(), 6u) << "one material per blade";
    for (int i = 0; i < 3; ++i) {
        swipeOnField(f);
        EXPECT_EQ(cut->tr->material, cut->trailMaterials[0]) << "the first blade, marked in use, on a fresh install";
    }
    f.click(kBottom + "icon_store");
    EXPECT_EQ(look(f, kStore + "Blades/11"), f.world().findObjectOfType<game::BladeManager>()->use1);
    f.click(kStore + "Blades/12");  // locked: the spot, then the reward chooses it
    // Long enough for the whole spot to play and its reward to arrive; the same wait follows the
    // other unlocks in these tests.
    f.h.run(4.3);
    EXPECT_EQ(f.h.store->getString("isOpens2"), "12");
    f.click(kStore + "Close");
    swipeOnField(f);
    EXPECT_EQ(cut->tr->material, cut->trailMaterials[1]) << "the blade just chosen, without leaving the menu";
}

TEST(MenuScene, TheThemeMarkedInUseIsTheBackgroundShownAndAChosenOneFollows) {
    test::MenuFixture f;
    auto* bg = f.world().findObjectOfType<game::SelectDojoBackground>();
    ASSERT_NE(bg, nullptr);
    f.click(kBottom + "icon_store");
    auto* shop = f.world().findObjectOfType<game::ThemesManager>();
    EXPECT_EQ(look(f, kStore + "Themes/1"), shop->use1);
    // Themes index the textures by their own number, without the offset that blades have.
    EXPECT_EQ(bg->thisMaterial->mainTexture, bg->bgToUse[1]) << "the theme ticked in the shop";
    // Looks for the key itself, because reading it as a number would give a default and hide
    // whether anything was stored.
    EXPECT_FALSE(f.h.store->entries().count("Themesselect")) << "stored keys keep their meaning: no number before a choice";
    f.click(kStore + "Themes/3");
    f.h.run(4.3);
    EXPECT_EQ(f.h.store->getInt("Themesselect"), 3);
    EXPECT_EQ(look(f, kStore + "Themes/3"), shop->use1);
    EXPECT_EQ(bg->thisMaterial->mainTexture, bg->bgToUse[3]);
}

TEST(MenuScene, ARewardedSpotClosedEarlyGivesNothingAndAFailedLoadCancelsThePendingUnlock) {
    test::MenuFixture f;
    EXPECT_TRUE(logged(f, "HandleRewardBasedVideoLoaded event received")) << "a spot is loaded when the menu starts";
    f.click(kBottom + "icon_store");
    f.click(kStore + "Blades/13");
    EXPECT_TRUE(f.find("SpotCanvas/Spot")->activeSelf());
    EXPECT_TRUE(logged(f, "HandleRewardBasedVideoOpened event received"));
    EXPECT_TRUE(logged(f, "HandleRewardBasedVideoStarted event received"));
    // Closes the spot part of the way through, well before the 4.3 s that the other tests allow
    // for a reward.
    f.h.run(1.0);
    f.click("SpotCanvas/Spot/Close");
    EXPECT_FALSE(f.find("SpotCanvas/Spot")) << "closed";
    EXPECT_TRUE(logged(f, "HandleRewardBasedVideoClosed event received"));
    // Waits past the time at which the reward would have come, to show that closing cancels it and
    // does not merely delay it.
    f.h.run(4.0);
    EXPECT_NE(f.h.store->getString("13"), "isAvailable2") << "no reward before the end";
    EXPECT_EQ(f.h.store->getString("isOpens2"), "11");
    EXPECT_TRUE(game::session(f.h.engine).watchingBladeVideo) << "the pending flag stays up, as with a video closed early";
    // The closed spot still counts as shown, both as a rewarded one and in the total of ads.
    EXPECT_EQ(f.h.engine.counter("rewardedShown"), 1);
    EXPECT_EQ(f.h.engine.counter("adsShown"), 1);
    EXPECT_EQ(f.h.engine.counter("interstitialsShown"), 0);

    // Spots turned off: the one loaded at the close was the last; the next load fails.
    game::session(f.h.engine).videos->spotsOff = true;
    f.click(kStore + "Blades/14");  // plays the loaded spot...
    // The spot loaded earlier still plays to its end. The load that follows it is the one that
    // fails, so the failure message appears after this wait.
    f.h.run(4.3);
    EXPECT_EQ(f.h.store->getString("14"), "isAvailable2") << "...to its reward (the earlier blade's flag too)";
    EXPECT_TRUE(loggedPart(f, "HandleRewardBasedVideoFailedToLoad event received with message: "));
    f.click(kStore + "Blades/15");
    EXPECT_TRUE(logged(f, "Reward based video ad is not ready yet"));
    EXPECT_FALSE(f.find("SpotCanvas/Spot"));
    EXPECT_FALSE(game::session(f.h.engine).watchingBladeVideo) << "a failed load leaves no unlock pending";
    f.h.run(4.3);
    EXPECT_NE(f.h.store->getString("15"), "isAvailable2");
    // Blades 13 and 14 each showed a spot; the click on 15 found none ready and added nothing.
    EXPECT_EQ(f.h.engine.counter("rewardedShown"), 2);
}

TEST(MenuScene, TheSettingsPopUpSwitchesStoresAndAppliesEverySetting) {
    test::MenuFixture f;
    auto* hm = f.world().findObjectOfType<game::MainMenu>();
    f.open("MenuButtons/TopButtons/Settings");
    ASSERT_NE(f.find("SettingsCanvas/Settings"), nullptr);
    EXPECT_EQ(text(f, kSettings + "Sound/Label"), "ON");
    EXPECT_EQ(text(f, kSettings + "Fullscreen/Label"), "OFF");
    // Taken with the pop-up already open, so the growth checked further down comes from using the
    // controls.
    const auto keysBefore = f.h.store->entries().size();
    EXPECT_FALSE(f.h.store->entries().count("soundVolume")) << "opening writes nothing";

    f.click(kSettings + "Sound");
    EXPECT_FALSE(game::session().sound);
    EXPECT_EQ(f.h.store->getString("soundTap"), "false") << "the menu's own key";
    EXPECT_EQ(text(f, kSettings + "Sound/Label"), "OFF");
    // The pop-up and the menu have separate controls for one setting, so a change in the first
    // must also reach the second's sprite.
    EXPECT_EQ(hm->soundButton->sprite, hm->offSound) << "the menu's switch agrees";
    f.click(kSettings + "Music");
    EXPECT_FALSE(game::session().music);
    EXPECT_EQ(f.h.store->getString("musicTap"), "false");
    EXPECT_EQ(game::SettingsAndPauseMenu::current(f.world())->MASource->volume, 0.0f);

    // The volumes: a press at the left end and at three quarters of the track.
    const auto corners = f.find(kSettings + "SoundVolume")->get<eng::RectTransform>()->windowCorners();
    // One pixel inside the left edge and halfway up: still on the slider, yet close enough to the
    // end to be stored as 0.
    f.clickAt({corners[0].x + 1.0f, (corners[0].y + corners[2].y) * 0.5f});
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(f.h.store->getInt("soundVolume", -1), 0);
    EXPECT_FLOAT_EQ(f.audio().effectsVolume, 0.0f);
    const auto m = f.find(kSettings + "MusicVolume")->get<eng::RectTransform>()->windowCorners();
    // Corners 0 and 1 give the left and right ends of the track, so this presses three quarters of
    // the way along.
    f.clickAt({m[0].x + 0.75f * (m[1].x - m[0].x), (m[0].y + m[2].y) * 0.5f});
    // The volume is kept as a whole number from 0 to 100, so a press at a pixel may land one step
    // off. The level heard gets the same allowance, 0.01 and a little for float rounding.
    EXPECT_NEAR(f.h.store->getInt("musicVolume", -1), 75, 1);
    EXPECT_NEAR(f.audio().musicVolume, 0.75f, 0.011f);

    f.click(kSettings + "Fullscreen");
    EXPECT_TRUE(f.h.engine.screen().fullscreen) << "the window follows the screen flag";
    EXPECT_EQ(f.h.store->getInt("fullscreen", -1), 1);
    f.click(kSettings + "ReduceMotion");
    EXPECT_EQ(f.h.store->getInt("reduceMotion", -1), 1);
    EXPECT_EQ(text(f, kSettings + "ReduceMotion/Label"), "ON");
    EXPECT_GT(f.h.store->entries().size(), keysBefore);

    f.click(kSettings + "Close");
    // Outlasts the closing time, after which the pop-up must be gone from the scene.
    f.h.run(0.5);
    EXPECT_EQ(f.find("SettingsCanvas/Settings"), nullptr);
    f.open("MenuButtons/TopButtons/Settings");
    EXPECT_NEAR(f.find(kSettings + "MusicVolume")->get<eng::Slider>()->value(), 75.0f, 1.0f) << "shown as stored";
    f.click(kSettings + "Quit");
    f.h.run(2.0);
    EXPECT_TRUE(f.h.engine.quitRequested()) << "quit, behind the fade";
}

TEST(MenuScene, StoredVolumesAreHeardFromTheNextStart) {
    test::MenuFixture f;
    f.h.store->setInt("soundVolume", 40);
    f.h.store->setInt("musicVolume", 20);
    // Loading the menu again stands in for the next start: the fixture was already running when
    // the two volumes were stored, and 40 and 20 should now be heard as 0.4 and 0.2.
    f.world().loadSceneNow(1);
    f.h.tick(2);
    EXPECT_FLOAT_EQ(f.audio().effectsVolume, 0.4f);
    EXPECT_FLOAT_EQ(f.audio().musicVolume, 0.2f);
    // Starts false, so the test also fails when no music voice is playing. The expected level is
    // 0.5 * 0.2 = 0.1.
    bool musicAtItsLevel = false;
    for (const auto& v : f.audio().voices())
        if (v.clip == "music") musicAtItsLevel = std::abs(v.settings.volume - 0.5f * 0.2f) < 1e-4f;
    EXPECT_TRUE(musicAtItsLevel) << "the menu's music at half volume times the music level";
    f.click(kBottom + "icon_info");
    // Stops the test here if nothing was played, since back() on an empty list is undefined.
    ASSERT_FALSE(f.audio().played().empty());
    EXPECT_EQ(f.audio().played().back().clip, "click");
    EXPECT_FLOAT_EQ(f.audio().played().back().volume, 0.4f) << "a sound effect at the effects level";
}

TEST(MenuScene, TheInfoButtonOpensAboutWithOneClickAndRateOpensTheStorePage) {
    test::MenuFixture f;
    // Taken as a baseline, so that clicks from before the button is pressed do not matter.
    const auto clicks = f.audio().playedCount("click");
    f.open(kBottom + "icon_info");
    EXPECT_EQ(f.audio().playedCount("click"), clicks + 1) << "one click, not two";
    ASSERT_NE(f.find("AboutCanvas/About"), nullptr);
    EXPECT_EQ(f.find("SettingsCanvas/Settings"), nullptr) << "About, not the settings";
    const std::string about = text(f, "AboutCanvas/About/Panel/Body");
    EXPECT_NE(about.find(PB_VERSION), std::string::npos);
    EXPECT_NE(about.find("progress is kept"), std::string::npos);
    EXPECT_NE(about.find("DejaVu"), std::string::npos);
    f.click("AboutCanvas/About/Panel/Close");
    f.h.run(0.5);
    // Share and Rate only where the build was given somewhere to send the player.
    EXPECT_EQ(f.find(kBottom + "icon_share") != nullptr, !game::ShareIntent::shareLink(*f.platform.calls).empty());
    // Rate only where the build was given a page to rate on.
    if (game::ShareIntent::rateLink().empty()) {
        EXPECT_EQ(f.find(kBottom + "icon_rate"), nullptr) << "no Rate button without an address";
    } else {
        f.click(kBottom + "icon_rate");
        // Comparing the whole list also shows that the page was opened once and nothing else was.
        EXPECT_EQ(f.platform->opened, std::vector<std::string>{game::ShareIntent::rateLink()})
            << "the rate page, in the browser";
    }
}

TEST(MenuScene, ShopTilesCarryNamesAndAnUnlockedItemShowsItself) {
    test::MenuFixture f;
    f.click(kBottom + "icon_store");
    EXPECT_EQ(text(f, kStore + "Blades/11/Name"), "STEEL");
    EXPECT_EQ(text(f, kStore + "Themes/2/Name"), "BAMBOO");
    // rfind with position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(text(f, kStore + "Hint").rfind("click ", 0), 0u) << "a mouse clicks";
    f.click(kStore + "Blades/12");
    f.h.run(4.3);
    f.click(kStore + "Blades/11");  // back to the first: 12 is unlocked, not in use
    auto* shop = f.world().findObjectOfType<game::BladeManager>();
    // A tile has a different sprite when it is unlocked but not in use, and that is the state in
    // which the preview appears.
    EXPECT_EQ(look(f, kStore + "Blades/12"), shop->change);
    EXPECT_NE(f.find(kStore + "Blades/12/Preview"), nullptr) << "the plain tile shows the blade";
    EXPECT_EQ(f.find(kStore + "Blades/11/Preview"), nullptr) << "the tick of the one in use stays clear";
    EXPECT_EQ(f.find(kStore + "Blades/13/Preview"), nullptr) << "and the lock of a locked one";
    f.click(kStore + "Close");
    // Changed while the store is closed; the hint must take up the new wording when the store is
    // opened again.
    f.h.engine.input().touchPointer = true;
    f.click(kBottom + "icon_store");
    EXPECT_EQ(text(f, kStore + "Hint").rfind("tap ", 0), 0u) << "a finger taps";
}

// The arrows either side of the theme row choose the next or previous unlocked theme, skipping
// locked ones and wrapping at the ends: the background shows it, the shop ticks it, it is stored.
TEST(MenuScene, TheThemeArrowsStepThroughTheUnlockedThemesAndTheShopsTickFollows) {
    struct Case {
        std::vector<const char*> unlocked;  // besides theme 1, unlocked on a first run
        std::vector<const char*> presses;
        int shown;  // the theme in use afterwards
    };
    // With 0, 1 and 3 unlocked and 1 in use, Next skips 2 and gives 3, and a second Next skips 4
    // and wraps to 0. Previous gives 0, then wraps past 4 to 3. With 1 and 4, two presses of Next
    // go to 4 and back to 1. With 1 alone, either arrow stays on 1.
    for (const Case& c : {Case{{"0", "3"}, {"Next"}, 3}, Case{{"0", "3"}, {"Next", "Next"}, 0},
                          Case{{"0", "3"}, {"Previous"}, 0}, Case{{"0", "3"}, {"Previous", "Previous"}, 3},
                          Case{{"4"}, {"Next", "Next"}, 1}, Case{{}, {"Next"}, 1}, Case{{}, {"Previous"}, 1}}) {
        // Joins the presses into a label, so that a failure tells which case it came from.
        std::string name;
        for (const char* p : c.presses) name += std::string(p) + " ";
        test::MenuFixture f;
        // Stored before the store is opened, so the tiles and arrows see these themes as unlocked.
        // Themes use isAvailable1 where blades use isAvailable2.
        for (const char* item : c.unlocked) f.h.store->setString(item, "isAvailable1");
        f.click(kBottom + "icon_store");
        auto* shop = f.world().findObjectOfType<game::ThemesManager>();
        auto* bg = f.world().findObjectOfType<game::SelectDojoBackground>();
        for (const char* button : c.presses) f.click(kStore + "DojoSelector/" + button);
        f.h.tick();
        EXPECT_EQ(bg->thisMaterial->mainTexture, bg->bgToUse[static_cast<std::size_t>(c.shown)]) << name;
        for (int item = 0; item < 5; ++item) {
            const bool inUse = item == c.shown;
            // Compares each tile with whether it should be ticked, so a tick left behind on the
            // previous theme fails as well as a missing one.
            EXPECT_EQ(look(f, kStore + "Themes/" + std::to_string(item)) == shop->use1, inUse) << name << item;
        }
        EXPECT_EQ(f.h.store->getString("isOpens1"), std::to_string(c.shown)) << name;
        EXPECT_EQ(f.h.store->getInt("BGint", -1), c.shown) << name;
        // Theme 1 is also what shows when this key is absent, so the key is checked just for the
        // other themes.
        if (c.shown != 1) {
            EXPECT_EQ(f.h.store->getInt("Themesselect", -1), c.shown) << name;
        }
    }
}

// Closing a pop-up takes 0.3 s; the same pop-up opened again in that time stays open, and the
// menu comes back when it is closed for good.
TEST(MenuScene, APopUpOpenedAgainWhileItClosesStaysOpen) {
    for (const char* button : {"MenuButtons/TopButtons/Settings", "MenuButtons/BottomButtons/icon_info"}) {
        const bool settings = std::string(button).find("Settings") != std::string::npos;
        const std::string pop = settings ? "SettingsCanvas/Settings" : "AboutCanvas/About";
        const std::string close = pop + "/Panel/Close";
        test::MenuFixture f;
        f.open(button);
        ASSERT_NE(f.find(pop), nullptr) << pop;
        f.click(close);
        ASSERT_NE(f.find(button), nullptr) << "the menu is back at once";
        f.click(button);
        // Twice the 0.3 s closing time, so the first close would have taken effect by now had
        // reopening not cancelled it.
        f.h.run(0.6);
        EXPECT_NE(f.find(pop), nullptr) << pop << ": the earlier close is called off";
        // The menu's buttons must stay hidden as well, or the cancelled close would have brought
        // them back over the open pop-up.
        EXPECT_EQ(f.find("MenuButtons/TopButtons"), nullptr) << pop;
        f.click(close);
        f.h.run(0.6);
        EXPECT_EQ(f.find(pop), nullptr) << pop;
        EXPECT_NE(f.find(button), nullptr) << pop;
        EXPECT_NE(f.find("Slicer"), nullptr) << pop << ": the blade is back";
    }
}

TEST(MenuScene, LeaderboardColumnsLineUpAndShowTheMenusBest) {
    test::MenuFixture f;
    // The two stored bests differ on purpose: the board must show 1234, as the menu's label does,
    // and not the 900 under its own key.
    f.h.store->setInt("highestArcadeModeScore", 1234);
    f.h.store->setInt("leaderboard_arcade", 900);
    f.h.tick();
    f.click(kBottom + "icon_leaderboard");
    // The row digit comes first and the column digit second, so Cell20 is row 2, column 0. The
    // achievements use the same cells after the board is closed.
    const std::string cells = "ServicesCanvas/Services/Panel/Cell";
    EXPECT_EQ(text(f, cells + "21"), "");
    EXPECT_EQ(text(f, cells + "20"), "Arcade");
    EXPECT_EQ(text(f, cells + "22"), text(f, "MenuLabels/Best_ARCADE")) << "the same best as the menu";
    EXPECT_EQ(text(f, cells + "22"), "1234");
    f.click("ServicesCanvas/Services/Panel/Close");

    f.h.store->setString("achievement_skilled", "unlocked");
    f.h.store->setString("achievement_skilled_date", "2026-12-01");
    // Stored without a date, unlike the one above, so its row must say "earned" and nothing more.
    f.h.store->setString("achievement_master", "unlocked");
    f.click(kBottom + "star");
    EXPECT_EQ(text(f, cells + "30"), "Skilled");
    EXPECT_EQ(text(f, cells + "32"), "earned 2026-12-01");
    EXPECT_EQ(text(f, cells + "42"), "earned") << "an unlock from before dates were kept";
    EXPECT_EQ(text(f, cells + "12"), "locked");
    // Laid out, not padded: each column starts (or, for the last, ends) at one x, left of the next.
    auto edges = [&](int row, int col) {
        return f.find(cells + std::to_string(row) + std::to_string(col))->get<eng::RectTransform>()->windowCorners();
    };
    // Rows 1 to 6 are held against row 0. The first two columns share their left edge, corner 0,
    // and the last its right edge, corner 1; the last two checks keep neighbouring cells from
    // overlapping.
    for (int r = 1; r <= 6; ++r) {
        EXPECT_FLOAT_EQ(edges(r, 0)[0].x, edges(0, 0)[0].x);
        EXPECT_FLOAT_EQ(edges(r, 1)[0].x, edges(0, 1)[0].x);
        EXPECT_FLOAT_EQ(edges(r, 2)[1].x, edges(0, 2)[1].x);
        EXPECT_LE(edges(r, 0)[1].x, edges(r, 1)[0].x);
        EXPECT_LE(edges(r, 1)[1].x, edges(r, 2)[0].x);
    }
}

TEST(MenuScene, ShareSaysOnScreenWhatBecameOfTheLink) {
    for (const bool clipboard : {true, false}) {
        SCOPED_TRACE(clipboard ? "a clipboard" : "no clipboard");
        // The link is passed in here, so the share button is present whatever the build was
        // configured with.
        test::MenuFixture f(1, "https://games.example.test/pulpblade/");
        f.platform->hasClipboard = clipboard;
        EXPECT_EQ(f.find("MenuButtons/ShareNote"), nullptr);
        f.click(kBottom + "icon_share");
        ASSERT_NE(f.find("MenuButtons/ShareNote"), nullptr);
        const std::string note = text(f, "MenuButtons/ShareNote");
        if (clipboard) {
            // The whole list is compared, so the text must be copied exactly once.
            EXPECT_EQ(f.platform->copied, std::vector<std::string>{game::ShareIntent::shareText(*f.platform.calls)});
            EXPECT_NE(note.find("copied"), std::string::npos) << note;
        } else {
            EXPECT_TRUE(f.platform->copied.empty());
            // The link itself is on screen to copy by hand.
            EXPECT_NE(note.find("https://games.example.test/pulpblade/"), std::string::npos) << note;
        }
        EXPECT_TRUE(f.platform->opened.empty()) << "sharing opens no browser";
        f.h.run(3.2);
        EXPECT_EQ(f.find("MenuButtons/ShareNote"), nullptr) << "gone after a few seconds";
    }
}

/// A swipe through the Classic fruit, over a few frames.
void swipeThroughClassicFruit(test::MenuFixture& f) {
    // Thirteen frames: a press at x = 120, eleven moves of 25 pixels each, and a release at x =
    // 420, all at the same height.
    for (int i = 0; i <= 12; ++i) {
        const glm::vec2 p(120.0f + 25.0f * static_cast<float>(i), 385.0f);
        f.frame([&](eng::Input& in, double t) {
            if (i == 0)
                in.pointerDown(p, t);
            else if (i == 12)
                in.pointerUp(p, t);
            else
                in.pointerMove(p, t);
        });
    }
}

TEST(MenuScene, ASwipeOverAnOpenPopUpCutsNoMenuFruitBehindIt) {
    // The empty entry is the control: the same swipe with no pop-up must start Classic. Without
    // it, a swipe that missed the fruit would let the other cases pass.
    for (const char* button : {"", "MenuButtons/TopButtons/Settings", "MenuButtons/BottomButtons/icon_info",
                               "MenuButtons/BottomButtons/icon_leaderboard", "MenuButtons/BottomButtons/icon_store"}) {
        test::MenuFixture f;
        if (*button) f.open(button);
        swipeThroughClassicFruit(f);
        // Gives a cut fruit time to load its scene, so that still being in the menu means nothing
        // was cut.
        f.h.run(2.5);
        EXPECT_EQ(f.world().currentScene(), *button ? 1 : 2) << (*button ? button : "no pop-up: the swipe starts Classic");
    }
}

eng::SceneObject* menuFruit(test::MenuFixture& f, int scene) {
    // Menu fruit is told apart by the scene it leads to. Each object with the fruit tag is
    // expected to have a DestroyFruit, as the result is used unchecked; nullptr means no fruit
    // leads to that scene.
    for (eng::SceneObject* o : f.world().findAllWithTag(game::Tags::fruitTag))
        if (o->get<game::DestroyFruit>()->sceneToLoadIfNot == scene) return o;
    return nullptr;
}

/// One frame: a press at `from` and a drag on to each later point, as a fast mouse reports them.
void pressAndDrag(test::MenuFixture& f, glm::vec2 from, std::initializer_list<glm::vec2> to) {
    // The press and the moves share one frame and one timestamp, so the blade gets its whole path
    // at once.
    f.frame([&](eng::Input& in, double t) {
        in.pointerDown(from, t);
        for (glm::vec2 p : to) in.pointerMove(p, t);
    });
}

void dragFrame(test::MenuFixture& f, glm::vec2 to, bool release) {
    // Sends a single event, so consecutive calls spread a drag over several frames; the last one
    // sets release to lift the pointer.
    f.frame([&](eng::Input& in, double t) {
        if (release)
            in.pointerUp(to, t);
        else
            in.pointerMove(to, t);
    });
}

// A click leaves its button selected until the UI takes in the next press, which it does after
// the blade has run: that press's first frame must still cut.
TEST(MenuScene, AFlickRightAfterAButtonClickCutsInItsFirstFrameAndStartsTheMode) {
    // The empty entry flicks with no click before it, which shows the cut working when no button
    // is left selected.
    for (const char* button : {"", "MenuButtons/TopButtons/Sound", "MenuButtons/TopButtons/Music"}) {
        test::MenuFixture f;
        if (*button) f.click(button);
        eng::SceneObject* melon = menuFruit(f, game::sceneIndex::kClassic);
        ASSERT_NE(melon, nullptr);
        const glm::vec2 c = test::windowPixelOf(f.h.engine, melon->transform().position());
        const std::int64_t cutBefore = f.h.engine.counter("cut");
        // Starts 150 pixels left of the fruit and ends 150 pixels right of it, so the stroke runs
        // through its centre within one frame.
        pressAndDrag(f, c - glm::vec2(150.0f, 0.0f), {c + glm::vec2(150.0f, 0.0f)});
        // Checked before the release and before any other frame, since a cut one frame late is
        // what this test must catch.
        EXPECT_EQ(f.h.engine.counter("cut"), cutBefore + 1) << button << ": cut in the frame of the press";
        dragFrame(f, c + glm::vec2(150.0f, 0.0f), true);
        f.h.run(2.5);
        EXPECT_EQ(f.world().currentScene(), game::sceneIndex::kClassic) << button;
    }
}

// A press on a button never cuts, neither in its own frame nor while it is held, whatever the
// press before it selected.
TEST(MenuScene, APressOnAButtonCutsNothingItsDragCrosses) {
    // Covers three earlier states: no press at all, a press on empty field, and a click that
    // leaves another button selected.
    for (const char* before : {"", "empty", "MenuButtons/TopButtons/Music"}) {
        test::MenuFixture f;
        if (std::string(before) == "empty")
            f.clickAt({640.0f, 250.0f});
        else if (*before)
            f.click(before);
        eng::SceneObject* coconut = menuFruit(f, game::sceneIndex::kRelax);
        ASSERT_NE(coconut, nullptr);
        const glm::vec2 c = test::windowPixelOf(f.h.engine, coconut->transform().position());
        const glm::vec2 from = f.centreOf("MenuButtons/TopButtons/Sound");
        // Carries the line from the button on for 150 pixels past the fruit's centre, so the drag
        // goes right through it instead of stopping inside.
        const glm::vec2 beyond = c + glm::normalize(c - from) * 150.0f;
        // Read after the earlier click and before the drag, so it records just what this press
        // might change.
        const bool soundBefore = game::session().sound;
        pressAndDrag(f, from, {c, beyond});
        // With the button still held, the drag goes back over the fruit, returns to the switch and
        // goes out again. Letting go over the fruit means the switch must not count it as a click.
        dragFrame(f, c, false);
        dragFrame(f, from, false);
        dragFrame(f, c, true);
        EXPECT_EQ(f.h.engine.counter("cut"), 0) << before;
        EXPECT_EQ(game::session().sound, soundBefore) << before << ": released away from the switch";
        f.h.run(2.5);
        EXPECT_EQ(f.world().currentScene(), 1) << before;
    }
}

// The screen never dims while the game is up, in the menu as in a round: one value, 0 (never).
TEST(MenuScene, TheScreenNeverSleepsInTheMenuOrARound) {
    for (int scene : {1, 3}) {
        test::MenuFixture f(scene);
        EXPECT_EQ(f.h.engine.screen().sleepTimeout, 0) << scene;
    }
}

TEST(ModeScene, EscapeOrBackOnTheInfoPopUpReturnsToTheMenu) {
    for (bool useKey : {true, false}) {
        test::MenuFixture f(3);
        ASSERT_NE(f.find("InfoCanvas"), nullptr);
        if (useKey) {
            f.key("Escape");
            f.h.run(0.2);
            // A second press 0.2 s later, before the fade is over, must not start another load;
            // the counter below would then read 3.
            f.key("Escape");  // again, during the fade
        } else
            f.click("InfoCanvas/Panel/Back");
        f.h.run(2.5);
        EXPECT_EQ(f.world().currentScene(), 1) << (useKey ? "Escape" : "Back");
        EXPECT_EQ(f.h.engine.counter("sceneLoads"), 2) << "the mode, then the menu once";
        EXPECT_FALSE(f.h.engine.quitRequested());
        EXPECT_EQ(f.h.store->getInt("realoadlevelhome", 0), 0) << "not a return from the in-game menu";
    }
}

TEST(ModeScene, ReduceMotionStopsShakeFringeAndFlashes) {
    // The run with the setting off shows that the effects do appear within these frames, so their
    // absence in the other run means something.
    for (bool reduce : {false, true}) {
        test::MenuFixture f(3);
        // Stored before Continue is pressed and before any effect is started.
        if (reduce) f.h.store->setInt("reduceMotion", 1);
        f.click("InfoCanvas/Panel/Continue");
        auto* shake = f.world().findObjectOfType<game::SimpleCameraShake>();
        auto* fringe = f.world().findObjectOfType<game::ChromaticAberration>();
        auto* frenzy = f.world().findObjectOfType<game::FrenzyEffect>(true);
        ASSERT_TRUE(shake && fringe && frenzy);
        // At rest the camera's eye is expected to match this position, so any difference later on
        // comes from the shake.
        const glm::vec3 rest = shake->transform().position();
        ASSERT_TRUE(shake->shakeCam);
        shake->StartShake();
        fringe->StartAberration();
        frenzy->StartEffect();
        // Taken right after the effect starts and before a tick, as the alpha that later frames
        // are compared with.
        const eng::Color calm = frenzy->changingColorSprite->color;
        bool moved = false, fringed = false, flashed = false;
        // Results are gathered over 30 frames, because a shake or flash may pass through its
        // resting value in any single one.
        for (int i = 0; i < 30; ++i) {
            f.h.tick();
            moved |= shake->shakeCam->eye() != rest;
            EXPECT_EQ(shake->transform().position(), rest) << "a shake moves the picture, not the camera";
            fringed |= fringe->ChromaticAberation != 0.0f;
            flashed |= frenzy->changingColorSprite->color.a != calm.a;
        }
        EXPECT_EQ(moved, !reduce) << "camera shake, reduce motion " << reduce;
        EXPECT_EQ(fringed, !reduce) << "colour fringe";
        EXPECT_EQ(flashed, !reduce) << "full-screen flashes";
    }
}

}  // namespace
