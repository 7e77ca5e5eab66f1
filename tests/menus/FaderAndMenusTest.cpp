/*
 * Checks the scene fader's timing and scene changes, then how the pause menu sets the time scale
 * and how the main menu's sound switch behaves. The fixture registers audio, UI, the fader's
 * overlay template and five scenes holding just the persistent objects, but loads none of them.
 * Each test therefore loads a scene, ticks so that its components start, and adds by hand the
 * components it needs. Time is then advanced in steps that land shortly before or after an
 * expected change.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiModule.h"
#include "gameplay/PremiumFeaturesManager.h"
#include "gameplay/Round.h"
#include "gameplay/SceneTransition.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StoredRecords.h"
#include "menus/MainMenu.h"
#include "powerups/FreezeEffect.h"
#include "scenes/Field.h"
#include "support/Harness.h"

namespace {

using game::SceneStep;
using game::SceneTransition;

/// Five empty scenes, each with the persistent objects, and the fader's overlay template.
struct FlowFixture {
    test::Harness h;
    FlowFixture() {
        h.engine.addModule(eng::makeNullAudio());
        h.engine.addModule(std::make_unique<eng::UiModule>(h.engine));
        scenes::registerFaderTemplate(h.world());
        for (int i = 0; i < 5; ++i) h.world().registerScene(i, "S" + std::to_string(i), scenes::persistentObjects);
    }
    // Gives -1 when there is no fader or overlay. That lies outside the 0 to 1 range of a real
    // alpha, so a missing overlay fails the checks for clear, fading and opaque alike.
    float overlayAlpha() {
        auto* t = SceneTransition::of(h.engine);
        return t && t->overlay() ? t->overlay()->tint().a : -1.0f;
    }
};

TEST(Fader, StartSceneFadesInThenHandsOverToTheMenuAtThreeSeconds) {
    FlowFixture f;
    f.h.world().loadSceneNow(0);
    f.h.tick();
    ASSERT_NE(SceneTransition::of(f.h.engine), nullptr);
    EXPECT_EQ(f.h.world().findObjectsOfType<SceneTransition>().size(), 1u);
    // The runs add up: 0.9 s, then 2.1, 3.05, 4.05 and 4.95 s since the start. The scene changes
    // by 3.05 s, and the overlay is clear again 1.9 s after that check.
    f.h.run(0.9);
    EXPECT_EQ(f.overlayAlpha(), 0.0f) << "clear within 0.85 s";
    f.h.run(1.2);  // 2.1 s: fading out
    EXPECT_GT(f.overlayAlpha(), 0.0f);
    EXPECT_EQ(f.h.world().currentScene(), 0);
    f.h.run(0.95);  // 3.05 s
    EXPECT_EQ(f.overlayAlpha(), 1.0f);
    EXPECT_EQ(f.h.world().currentScene(), 1) << "the menu, and only the menu";
    f.h.run(1.0);
    EXPECT_EQ(f.h.world().currentScene(), 1);
    f.h.run(0.9);
    EXPECT_EQ(f.overlayAlpha(), 0.0f);
    // Scenes 0 and 1 are both built from the persistent objects, so a second copy arrives with the
    // menu and has to give way.
    EXPECT_EQ(f.h.world().findObjectsOfType<game::PremiumFeaturesManager>().size(), 1u) << "the first copy wins";
}

TEST(Fader, SceneStepsDependOnTheCurrentScene) {
    struct Case {
        int from;
        SceneStep step;
        int to;
    };
    // LoadNext moves on from 0 and 1 but stays put in 3, while LoadMainMenu leaves 3 for 1 and
    // does nothing in 0 or 1.
    for (Case c :
         {Case{0, SceneStep::LoadNext, 1}, Case{1, SceneStep::LoadNext, 2}, Case{3, SceneStep::LoadNext, 3},
          Case{3, SceneStep::LoadMainMenu, 1}, Case{1, SceneStep::LoadMainMenu, 1}, Case{0, SceneStep::LoadMainMenu, 0}}) {
        FlowFixture f;
        f.h.world().loadSceneNow(c.from);
        f.h.tick();
        // The step is run directly, without a fade, so a single tick is enough for the scene
        // change.
        SceneTransition::of(f.h.engine)->run(c.step);
        f.h.tick();
        EXPECT_EQ(f.h.world().currentScene(), c.to) << "from " << c.from;
    }
}

TEST(Fader, ReloadZeroesTheScoresFirstAndQuitLeavesTheOverlayOpaque) {
    FlowFixture f;
    f.h.world().loadSceneNow(3);
    f.h.tick();
    f.h.run(1.0);
    // The scenes hold no round, so one is created by hand, with a score and two misses to tell
    // apart what the reload clears.
    game::Round& round = f.h.world().create("Round").add<game::Round>(game::GameModes::Arcade);
    test::setScore(round, 40);
    test::miss(round, 2);
    SceneTransition::of(f.h.engine)->reload();
    f.h.run(1.2);
    // Read at 1.2 s, while the old scene still stands: the load follows within the next 0.1 s, and
    // the round is not touched after it.
    EXPECT_EQ(round.score(), 0);
    EXPECT_EQ(round.misses(), 2) << "only the scores";
    EXPECT_EQ(f.h.engine.counter("sceneLoads"), 1);
    f.h.run(0.1);
    EXPECT_EQ(f.h.engine.counter("sceneLoads"), 2);
    f.h.run(2.0);  // the reload's own fade-in is done
    SceneTransition::of(f.h.engine)->quit();
    f.h.run(1.2);
    // Quitting keeps the same delay as reloading: not yet requested at 1.2 s, requested by 1.3 s.
    EXPECT_FALSE(f.h.engine.quitRequested());
    f.h.run(0.1);
    EXPECT_TRUE(f.h.engine.quitRequested());
    EXPECT_EQ(f.overlayAlpha(), 1.0f);
}

TEST(InGameMenu, ResumingUnderAFreezeRestoresPointSixAndCallMenuOnlyToggles) {
    FlowFixture f;
    f.h.world().loadSceneNow(3);
    auto& menu = f.h.world().create("Menu").add<game::SettingsAndPauseMenu>();
    auto& freeze = f.h.world().create("Freeze").add<game::FreezeEffect>();
    f.h.tick();
    menu.PauseGame();
    EXPECT_EQ(f.h.engine.time().timeScale(), 0.0f);
    menu.PauseGame();
    EXPECT_EQ(f.h.engine.time().timeScale(), 1.0f);
    // The flag is set by hand while the time scale is 1. The next two calls pause and resume, so
    // the 0.6 comes from the flag and not from a scale remembered before the pause.
    freeze.freezeEffectIsOn = true;
    menu.PauseGame();
    menu.PauseGame();
    EXPECT_FLOAT_EQ(f.h.engine.time().timeScale(), 0.6f);
    menu.CallMenuOnly();
    EXPECT_TRUE(menu.slidIn());
    menu.CallPauseAndMenu();
    EXPECT_TRUE(menu.slidIn()) << "after game over the pause leaves the menu alone";
    menu.CallMenuOnly();
    EXPECT_FALSE(menu.slidIn()) << "a second call slides it out again";
}

TEST(MainMenu, TheSoundSwitchClicksOnlyWhenItWasOn) {
    FlowFixture f;
    f.h.world().loadSceneNow(1);
    auto& home = f.h.world().create("Home");
    auto& click = home.add<eng::AudioSource>();
    // The clip's name is what playedCount looks up below.
    click.clip = eng::makeAudioClip("click", 1, 100, std::vector<float>(10, 0.1f));
    auto& hm = home.add<game::MainMenu>();
    f.h.tick();
    // The test stores nothing itself, so this value was written while the menu started.
    EXPECT_EQ(f.h.store->getString(game::keys::soundTap), "true");
    auto* audio = f.h.engine.module<eng::AudioSystem>();
    hm.toggleSound();
    EXPECT_FALSE(game::session().sound);
    EXPECT_EQ(f.h.store->getString(game::keys::soundTap), "false");
    EXPECT_EQ(audio->playedCount("click"), 1);
    hm.toggleSound();
    EXPECT_TRUE(game::session().sound);
    EXPECT_EQ(audio->playedCount("click"), 1) << "judged before the switch: no click when it was off";
}

}  // namespace
