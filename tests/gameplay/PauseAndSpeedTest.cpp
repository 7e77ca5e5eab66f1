#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "gameplay/ModeScreen.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "powerups/FreezeEffect.h"
#include "support/ShippedGame.h"

namespace {

/// The Arcade scene, continued, a few seconds into its round.
struct ArcadeRound : test::ShippedGame {
    ArcadeRound() : ShippedGame(3) {
        run(0.8);
        EXPECT_TRUE(clickButton("Continue"));
        run(4.0);
    }
    game::ModeScreen& screen() { return *world().findObjectOfType<game::ModeScreen>(); }
    game::SettingsAndPauseMenu& menu() { return *game::SettingsAndPauseMenu::current(world()); }
    float scale() { return engine().time().timeScale(); }

    /// Paused and shown as paused, or running and shown as running: nothing half-way.
    void expectSettled(bool paused, const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_FLOAT_EQ(scale(), paused ? 0.0f : 1.0f);
        EXPECT_EQ(menu().paused(), paused);
        EXPECT_EQ(menu().slidIn(), paused);
        EXPECT_EQ(screen().pausePopUp->activeSelf(), paused);
        EXPECT_EQ(screen().pauseButton->activeSelf(), !paused);
    }
};

// A pause and a resume pressed within the 0.3 s pop-in or pop-out of the other.
TEST(Pause, PressesDuringThePopInOrPopOutLeaveAConsistentGame) {
    struct Press {
        double at;  ///< seconds after the first press
        char what;  ///< 'E' Escape, 'P' pause button, 'R' resume button
    };
    struct Case {
        std::vector<Press> presses;
        bool paused;
    };
    std::vector<Case> cases;
    for (double gap : {0.05, 0.1, 0.2, 0.29, 0.3, 0.35, 0.5}) cases.push_back({{{0, 'E'}, {gap, 'E'}}, false});
    for (double gap : {0.1, 0.2, 0.5}) cases.push_back({{{0, 'P'}, {gap, 'R'}}, false});
    cases.push_back({{{0, 'E'}, {0.1, 'E'}, {0.2, 'E'}}, true});
    cases.push_back({{{0, 'E'}, {0.5, 'E'}, {0.6, 'E'}}, true});  // paused again while the pop-up closes
    cases.push_back({{{0, 'P'}, {0.1, 'P'}}, true});              // the button is gone at once
    // The pause button takes a click as soon as it shows again: the menu's tint, sliding out, does not.
    for (double gap : {0.05, 0.15, 0.25, 0.35}) cases.push_back({{{0, 'E'}, {0.5, 'R'}, {0.5 + gap, 'P'}}, true});
    for (const Case& c : cases) {
        std::string name;
        for (const Press& p : c.presses) name += std::string(1, p.what) + "@" + std::to_string(p.at) + " ";
        ArcadeRound g;
        const auto pauseButton = g.buttonAt("Pause", "HudCanvas");
        ASSERT_TRUE(pauseButton);
        const double start = g.now();
        for (const Press& p : c.presses) {
            g.run(start + p.at - g.now());
            if (p.what == 'E') {
                g.key("Escape");
            } else if (p.what == 'P') {
                g.click(*pauseButton);  // where a player saw it
            } else {
                EXPECT_TRUE(g.clickButton("Resume", "PausePanel")) << name;
            }
        }
        g.run(1.0);
        g.expectSettled(c.paused, name);
        // And the next press works as usual.
        g.key("Escape");
        g.run(0.6);
        g.expectSettled(!c.paused, name + "then Escape");
    }
}

// Leaving a round that is paused or slowed: the next scene runs at normal speed.
TEST(Pause, EverySceneLoadStartsAtNormalSpeed) {
    struct Case {
        const char* name;
        bool freeze, pause;
        const char* button;  ///< on the pause pop-up
        int scene;
    };
    for (Case c : {Case{"home, paused", false, true, "Home", 1}, Case{"home, paused in a freeze", true, true, "Home", 1},
                   Case{"reload, paused in a freeze", true, true, "Reload", 3}}) {
        SCOPED_TRACE(c.name);
        ArcadeRound g;
        if (c.freeze) {
            g.world().findObjectOfType<game::FreezeEffect>(true)->StartEffect();
            g.run(1.5);
            ASSERT_FLOAT_EQ(g.scale(), 0.5f);
        }
        g.key("Escape");
        g.run(0.8);  // the 0.3 s pop-in counts game time
        ASSERT_FLOAT_EQ(g.scale(), 0.0f);
        ASSERT_TRUE(g.clickButton(c.button, "PausePanel"));
        ASSERT_TRUE(g.runUntil([&] { return g.world().sceneLoads() == 2; }, 5.0));
        EXPECT_EQ(g.world().currentScene(), c.scene);
        EXPECT_FLOAT_EQ(g.scale(), 1.0f);
        g.run(5.0);
        EXPECT_FLOAT_EQ(g.scale(), 1.0f);
    }
}

// The freeze banana's slow-down, with the scene's values: the extra real time it is for, and a
// frost border that stays until normal speed returns.
TEST(Freeze, HalfSpeedForAboutNineRealSecondsWhileItsBorderShows) {
    ArcadeRound g;
    game::FreezeEffect& fx = *g.world().findObjectOfType<game::FreezeEffect>(true);
    const eng::SpriteRenderer& border = *fx.freezeScreenSprites.at(1);
    fx.StartEffect();
    double slowFrom = -1, slowTo = -1, borderGone = -1;
    ASSERT_TRUE(g.runUntil(
        [&] {
            const double t = g.now();
            if (slowFrom < 0 && g.scale() == 0.5f) slowFrom = t;
            if (slowFrom >= 0 && borderGone < 0 && border.color.a == 0.0f) borderGone = t;
            if (slowFrom >= 0 && slowTo < 0 && g.scale() == 1.0f) slowTo = t;
            return slowTo >= 0;
        },
        20.0));
    const double real = slowTo - slowFrom;
    EXPECT_GE(real, 8.0);
    EXPECT_LE(real, 10.0);
    EXPECT_FALSE(fx.freezeEffectIsOn);
    ASSERT_GE(borderGone, 0.0);
    EXPECT_NEAR(borderGone, slowTo, 0.5) << "the border fades out as the slow-down ends";
}

}  // namespace
