/*
 * Plays scene changes as lists of timed steps, behind an overlay that outlives scene loads. `play`
 * hands the steps to the delayed-call schedule, or to a routine for a chosen scene, and each lands
 * in `run` when its time comes. The session holds the one instance that counts: `onCreate` files
 * it there, `of` looks it up or makes it, and `kept` stops the other callbacks of a surplus copy
 * from touching the overlay or the session. Once the kept one is destroyed, `transitionGone` bars
 * a replacement.
 */
#include "gameplay/SceneTransition.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "gameplay/GameModes.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/Tags.h"

namespace game {

namespace {
// Each step's name in the schedule of delayed calls, where a later step finds it.
const char* nameOf(SceneStep step) {
    // Indexed by the enumerator's value, so the order must match `SceneStep`: `LoadNext` is 2 and
    // gives "LoadLevel".
    static constexpr const char* kNames[] = {
        "FadeOut",      "FadeIn",         "LoadLevel", "LoadSpecificLevel", "ZeroOutPlayerScore", "ReloadCurrentLevel",
        "LoadMainMenu", "ExitApplication"};
    return kNames[static_cast<int>(step)];
}
}  // namespace

SceneTransition* SceneTransition::of(eng::Engine& engine) {
    Session& run = session(engine);
    if (run.transitionGone) return nullptr;
    if (!run.transition) {
        eng::World& world = engine.world();
        world.create("SceneTransition").add<SceneTransition>();
    }
    // Read again from the session, where the new component's `onCreate` files it.
    return run.transition.get();
}

bool SceneTransition::kept() const { return session(engine()).transition.get() == this; }

void SceneTransition::onCreate() {
    Session& run = session(engine());
    if (run.transitionGone || (run.transition && run.transition.get() != this)) {
        world().destroy(object());
        return;
    }
    run.transition = this;
    world().dontDestroyOnLoad(object());
    if (const eng::Template* overlay = world().findTemplate(Tags::faderTemplate)) {
        eng::SceneObject& canvas = world().instantiate(*overlay, transform().position(), transform().rotation());
        world().dontDestroyOnLoad(canvas);
        overlay_ = canvas.getInChildren<eng::RawImage>(true);
    }
}

void SceneTransition::onEnable() {
    if (kept()) fadeTo(fadeInAlpha, fadeInDuration);
}

void SceneTransition::onDisable() {
    if (kept()) fadeTo(fadeOutAlpha, fadeOutDuration);
}

void SceneTransition::onStart() {
    if (kept() && world().currentScene() == sceneIndex::kStart) play(transitions::kStartToMenu);
}

void SceneTransition::onDestroy() {
    if (kept()) session(engine()).transitionGone = true;
}

void SceneTransition::play(std::span<const TimedStep> steps, int scene) {
    for (const TimedStep& s : steps) {
        // The chosen scene loads from a routine, after the schedule's calls of its frame.
        if (s.step == SceneStep::LoadChosen)
            startRoutine(loadAfter(s.at, scene));
        else
            invoke(nameOf(s.step), s.at, [this, step = s.step, scene] { run(step, scene); });
    }
}

void SceneTransition::skipStartWait() {
    if (world().currentScene() != sceneIndex::kStart || !isInvoking(nameOf(SceneStep::FadeOut))) return;
    // All three go, not just the fade-out: a skip at 0.5 s loads the menu at 1.5 s, and the old
    // load left at 3.0 s would then find the menu current and go on to Classic.
    for (const TimedStep& s : transitions::kStartToMenu) cancelInvoke(nameOf(s.step));
    play(transitions::kStartSkipped);
}

void SceneTransition::run(SceneStep step, int scene) {
    eng::World& w = world();
    // Read when the step runs, not when it was scheduled, so a load step acts on the scene that is
    // up by then. `LoadNext` and `LoadMainMenu` do nothing from a scene they don't list.
    const int current = w.currentScene();
    switch (step) {
        case SceneStep::FadeOut: fadeTo(fadeOutAlpha, fadeOutDuration); break;
        case SceneStep::FadeIn: fadeTo(fadeInAlpha, fadeInDuration); break;
        case SceneStep::LoadNext:
            if (current == sceneIndex::kStart)
                w.loadScene(sceneIndex::kMainMenu);
            else if (current == sceneIndex::kMainMenu)
                w.loadScene(sceneIndex::kClassic);
            break;
        case SceneStep::LoadChosen: w.loadScene(scene); break;
        case SceneStep::ZeroScore:
            if (Round* round = Round::in(w))
                round->zeroScore();
            else
                session(engine()).lastRound.score = 0;
            break;
        case SceneStep::Reload: w.loadScene(current); break;
        case SceneStep::LoadMainMenu:
            if (current == sceneIndex::kClassic || current == sceneIndex::kArcade || current == sceneIndex::kRelax)
                w.loadScene(sceneIndex::kMainMenu);
            break;
        case SceneStep::Quit: engine().requestQuit(); break;
    }
}

eng::Routine SceneTransition::loadAfter(float seconds, int scene) {
    co_await eng::waitSeconds(seconds);
    run(SceneStep::LoadChosen, scene);
    co_await eng::nextFrame();
}

void SceneTransition::fadeTo(float alpha, float seconds) {
    // With no overlay the fade is skipped, while the rest of the schedule still runs.
    if (eng::RawImage* img = overlay_.get()) img->crossFadeAlpha(alpha, seconds, true);
}

}  // namespace game
