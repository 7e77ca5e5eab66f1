/*
 * Builds a small round scene in code and hands tests direct pointers to its parts. The constructor
 * installs null audio, UI and physics modules, registers build as a scene's builder and loads that
 * scene, which fills the pointers. The controller object is left inactive, so a test can adjust
 * the wired parts first and then call start() to set the round going. The Clock object has a timer
 * of its own that does not wait for start().
 */
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "gameplay/CountdownTimer.h"
#include "gameplay/GameController.h"
#include "gameplay/Round.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "launching/LauncherController.h"
#include "support/Harness.h"

namespace test {

/// A mode scene cut down to what the round's logic touches: the controller object (timer,
/// launcher, sounds), the in-game menu with its headings, and the miss marks.
struct RoundFixture {
    // Holds the engine whose world the raw pointers below point into; the fixture never deletes
    // what they refer to.
    Harness h;
    eng::SceneObject* controllerObject = nullptr;
    game::GameController* gc = nullptr;
    game::Round* round = nullptr;
    game::CountdownTimer* timer = nullptr;
    game::LauncherController* launcher = nullptr;
    game::SettingsAndPauseMenu* menu = nullptr;
    eng::Text* timerText = nullptr;
    game::CountdownTimer* clock = nullptr;  ///< a running timer of its own, with the "cue" sound
    eng::Text* clockText = nullptr;
    std::vector<eng::SceneObject*> blue, red;

    explicit RoundFixture(game::GameModes mode, int scene = -1) {
        h.engine.addModule(eng::makeNullAudio());
        h.engine.addModule(std::make_unique<eng::UiModule>(h.engine));
        h.engine.addModule(std::make_unique<eng::PhysicsWorld>());
        auto& w = h.world();
        // Any negative scene means index 3, while 0 is kept as an index of its own; the load below
        // must work out the same number. The builder captures this, so the fixture has to stay at
        // its address.
        w.registerScene(scene < 0 ? 3 : scene, "Round", [this, mode](eng::World& world) { build(world, mode); });
        w.loadSceneNow(scene < 0 ? 3 : scene);
    }

    void build(eng::World& w, game::GameModes mode) {
        auto& menuObj = w.create("Menu");
        menu = &menuObj.add<game::SettingsAndPauseMenu>();
        menu->pauseMenu = &w.create("Panel", &menuObj);
        menu->pauselable = &w.create("PauseHeading", menu->pauseMenu);
        menu->gameoverlable = &w.create("OverHeading", menu->pauseMenu);
        menu->Fruitcut = &w.create("FruitCut", menu->pauseMenu).add<eng::Text>();
        for (int i = 0; i < 3; ++i) {
            auto& b = w.create("Blue");
            // Marks start inactive, so one found active later was switched on after build.
            b.setActive(false);
            auto& r = w.create("Red");
            r.setActive(false);
            blue.push_back(&b);
            red.push_back(&r);
        }
        controllerObject = &w.create("GameController");
        // Switched off before its components are added, so the object is not active while their
        // fields are still being wired.
        controllerObject->setActive(false);
        round = &controllerObject->add<game::Round>(mode);
        gc = &controllerObject->add<game::GameController>();
        gc->blueXClassicMode = blue;
        gc->redXClassicMode = red;
        gc->gameOverPanel = &w.create("OverPanel");
        timer = &controllerObject->add<game::CountdownTimer>();
        timerText = &w.create("TimerText").add<eng::Text>();
        timer->uiText = timerText;
        launcher = &controllerObject->add<game::LauncherController>();
        controllerObject->add<eng::AudioSource>().clip = cue();
        auto& clockObject = w.create("Clock");
        clock = &clockObject.add<game::CountdownTimer>();
        clockText = &w.create("ClockText").add<eng::Text>();
        clock->uiText = clockText;
        clockObject.add<eng::AudioSource>().clip = cue();
    }

    /// Half a second of sound.
    static eng::AudioClipPtr cue() { return eng::makeAudioClip("cue", 1, 100, std::vector<float>(50, 0.1f)); }
    /// The continue button: the round begins.
    void start() {
        // One frame of 1/60 s follows the activation, so that much time has already passed when
        // start() returns.
        controllerObject->setActive(true);
        h.tick();
    }
    eng::AudioSystem& audio() { return *h.engine.module<eng::AudioSystem>(); }
};

}  // namespace test
