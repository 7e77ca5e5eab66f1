/*
 * Checks what the Arcade bomb and the double-score, freeze and frenzy effects do to the score, the
 * clock, the colours and the fruit thrown. Most tests add a single component to a bare
 * RoundFixture, start it by hand and step the clock past the moments where its state should
 * change. The side-throw test needs real launchers, so it plays a shipped scene instead. Several
 * start an effect twice, because a repeat must neither extend it nor reset its place.
 */
#include <gtest/gtest.h>

#include "gameplay/Round.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "powerups/TwoTimesScoreEffect.h"
#include "support/RoundFixture.h"

namespace {

TEST(Bombs, AMinusTenBombNeverTakesTheArcadeScoreBelowZero) {
    // 0 and 10 both end at 0, the first by the floor and the second by plain subtraction; 11 and
    // 57 show that the full ten is taken when there is enough.
    for (auto [before, after] : {std::pair{0, 0}, {10, 0}, {11, 1}, {57, 47}}) {
        test::RoundFixture f(game::GameModes::Arcade);
        auto& bomb = f.h.world().create("Bomb").add<game::DestroyBombOrPowerUp>();
        bomb.oType = game::ObjectType::MinusTenBomb;
        f.start();
        test::setScore(*f.round, before);
        bomb.hitByBlade();
        EXPECT_EQ(f.round->score(), after) << before;
        EXPECT_FALSE(bomb.object().activeSelf()) << "back to its pool";
    }
}

TEST(PowerUps, DoubleScoreLastsTenGameSecondsFromTheFirstStart) {
    test::RoundFixture f(game::GameModes::Arcade);
    auto& fx = f.h.world().create("Double").add<game::TwoTimesScoreEffect>();
    fx.StartEffect();
    f.h.run(4.0);
    fx.StartEffect();  // a second banana 4 s later does not extend it
    // This reaches 9.9 s after the first start and the next run 10.1 s. Had the second start
    // counted, the effect would last until 14 s.
    f.h.run(5.9);
    EXPECT_TRUE(fx.twoTimesScoreIsOn);
    f.h.run(0.2);
    EXPECT_FALSE(fx.twoTimesScoreIsOn);
}

}  // namespace

#include "engine/render/SpriteRenderer.h"
#include "powerups/FreezeEffect.h"
#include "powerups/FrenzyEffect.h"

namespace {

TEST(PowerUps, FreezeSlowsFromTheTextFadeToTheBorderTimePlusOneAndASecondHitDoesNotExtendIt) {
    test::RoundFixture f(game::GameModes::Arcade);
    auto& fx = f.h.world().create("Freeze").add<game::FreezeEffect>();
    fx.textFadeInSpeed = 1.0f;
    fx.borderFreezeDuration = 3.0f;
    // Reads the scaled clock, so during the freeze one second here takes two real ones.
    auto game = [&] { return f.h.engine.time().time(); };
    fx.StartEffect();
    while (game() < 0.95) f.h.tick();
    EXPECT_EQ(f.h.engine.time().timeScale(), 1.0f);
    while (game() < 1.1) f.h.tick();
    EXPECT_EQ(f.h.engine.time().timeScale(), 0.5f);
    EXPECT_TRUE(fx.freezeEffectIsOn);
    while (game() < 2.0) f.h.tick();
    // The slowdown began near 1 s and lasts 3 + 1 seconds, so it ends near 5 s. A restart here
    // would hold it until about 7 s, and the check at 5.1 would fail.
    fx.StartEffect();  // a second freeze banana
    while (game() < 4.9) f.h.tick();
    EXPECT_EQ(f.h.engine.time().timeScale(), 0.5f);
    const double real = f.h.engine.time().realtimeSinceStartup();
    while (game() < 5.1) f.h.tick();
    EXPECT_EQ(f.h.engine.time().timeScale(), 1.0f) << "the first start's end wins";
    EXPECT_FALSE(fx.freezeEffectIsOn);
    // At 4.9 game seconds about 1 + 3.9 / 0.5 = 8.8 real seconds have gone by.
    EXPECT_GT(real, 8.5) << "four slowed game seconds last eight real ones";
}

TEST(PowerUps, FrenzyShowsItsColoursInTurnAcrossFrenzies) {
    test::RoundFixture f(game::GameModes::Arcade);
    auto& fx = f.h.world().create("Frenzy").add<game::FrenzyEffect>();
    auto& bg = f.h.world().create("Bg").add<eng::SpriteRenderer>();
    fx.changingColorSprite = &bg;
    const eng::Color c0(1, 0, 0, 1), c1(0, 1, 0, 1), c2(0, 0, 1, 1);
    fx.randomBgColorsForFrenzyMode = {c0, c1, c2};
    // Five steps through three colours give c0, c1, c2, c0, c1, which leaves c2 next in turn for
    // the second frenzy.
    fx.loopThruColorAmt = 5;
    std::vector<eng::Color> seen;
    fx.StartEffect();
    for (int i = 0; i < 60; ++i) {
        f.h.tick();
        // Only changes are noted, so the sequence does not depend on how many frames a colour is
        // held.
        if (seen.empty() || seen.back() != bg.color) seen.push_back(bg.color);
    }
    const eng::Color rest = fx.startAndEndColor;
    EXPECT_EQ(seen, (std::vector<eng::Color>{rest, c0, c1, c2, c0, c1, rest}));
    fx.StartEffect();
    f.h.tick(5);
    EXPECT_EQ(bg.color, c2) << "the next frenzy starts where the last one stopped";
}

}  // namespace

#include "support/ShippedGame.h"

namespace {

// The frenzy's fruit come from the side launchers (at x = ±62; bottom ones throw from within
// ±34), and only while a round runs.
TEST(PowerUps, AFrenzyThrowsFromTheSidesOnlyWhileARoundRuns) {
    test::ShippedGame g(3);
    auto* frenzy = g.world().findObjectOfType<game::FrenzyEffect>(true);
    ASSERT_NE(frenzy, nullptr);
    // Counts frames, not fruit, in which some fruit is beyond 50 on either side. That limit lies
    // between the bottom launchers' 34 and the side launchers' 62.
    auto sideThrows = [&](double seconds) {
        int frames = 0;
        for (double t = 0.0; t < seconds; t += g.dt) {
            g.frame();
            bool seen = false;
            for (const eng::SceneObject* o : g.world().findAllWithTag("Fruit"))
                seen = seen || std::abs(o->transform().position().x) > 50.0f;
            frames += seen ? 1 : 0;
        }
        return frames;
    };
    frenzy->StartEffect();
    EXPECT_EQ(sideThrows(6.0), 0) << "before the continue button";
    ASSERT_TRUE(g.clickButton("Continue"));
    ASSERT_TRUE(g.runUntil(test::ShippedGame::roundStarted, 10.0));
    // A quiet stretch in a running round shows that the frenzy started too early was not saved up,
    // and that side throws counted later come from the new one.
    EXPECT_EQ(sideThrows(2.0), 0) << "no frenzy, no side throws";
    frenzy->StartEffect();
    EXPECT_GT(sideThrows(6.0), 0);
}

}  // namespace

namespace {

// A fade outlives nothing it writes to: its sprite destroyed mid-fade, the fade just ends
// (a sanitizer build sees any write through a stale pointer).
TEST(PowerUps, AFadeWhoseSpriteIsDestroyedMidwayEndsQuietly) {
    test::RoundFixture f(game::GameModes::Arcade);
    auto& fx = f.h.world().create("Freeze").add<game::FreezeEffect>();
    auto& text = f.h.world().create("Text").add<eng::SpriteRenderer>();
    // The null entry checks that an empty slot in the list is tolerated too.
    fx.freezeScreenSprites = {&text, nullptr};
    fx.textFadeInSpeed = 1.0f;
    fx.StartEffect();
    f.h.run(0.3);
    EXPECT_GT(text.color.a, 0.0f) << "fading in";
    // Taken before the destroy, since `text` must not be used after it; the Ref can still be asked
    // whether its sprite is there.
    const eng::Ref<eng::SpriteRenderer> ref(text);
    f.h.world().destroy(text.object());
    f.h.run(12.0);  // real seconds: half of them at half speed
    EXPECT_FALSE(ref);
    EXPECT_FALSE(fx.freezeEffectIsOn) << "the effect itself runs its course";
}

}  // namespace
