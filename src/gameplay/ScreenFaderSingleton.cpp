/*
 * Runs scene changes as named delayed calls: each FadeAnd method queues a fade-out, an action and,
 * unless it quits, a fade-in. `schedule` turns a step's name into the method to call, and the same
 * name later serves to ask whether the step is pending or to cancel it. Both fades go through
 * `fadeTo`, which works on an image borrowed from the current `FaderReferenceSetup`. The start
 * scene begins its own hand-over to the menu in `onStart`, and `SkipStartWait` can replace that
 * schedule until its fade-out runs.
 */
#include "gameplay/ScreenFaderSingleton.h"

#include <string_view>
#include <utility>

#include "engine/ui/RawImage.h"
#include "gameplay/FaderReferenceSetup.h"
#include "gameplay/GameModes.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/Tags.h"

namespace game {

void ScreenFaderSingleton::onCreate() {
    // An overlay already there is reused; otherwise one is made from the template and the
    // reference is looked up again.
    if (!FaderReferenceSetup::current(engine()))
        if (const eng::Template* prefab = world().findTemplate(Tags::faderTemplate))
            world().instantiate(*prefab, transform().position(), transform().rotation());
    if (auto* ref = FaderReferenceSetup::current(engine())) screenFadeTexture = ref->faderRawImage;
}

void ScreenFaderSingleton::onEnable() { FadeIn(); }
void ScreenFaderSingleton::onDisable() { FadeOut(); }

void ScreenFaderSingleton::onStart() {
    if (world().currentScene() == sceneIndex::kStart) FadeAndLoadLevel();
}

void ScreenFaderSingleton::schedule(const char* step, float delay) {
    using Step = void (ScreenFaderSingleton::*)();
    // `LoadSpecificLevel` is not in the table because it takes arguments; it runs as a routine
    // instead.
    static constexpr std::pair<std::string_view, Step> kSteps[] = {
        {"FadeOut", &ScreenFaderSingleton::FadeOut},
        {"FadeIn", &ScreenFaderSingleton::FadeIn},
        {"LoadLevel", &ScreenFaderSingleton::LoadLevel},
        {"ZeroOutPlayerScore", &ScreenFaderSingleton::ZeroOutPlayerScore},
        {"ReloadCurrentLevel", &ScreenFaderSingleton::ReloadCurrentLevel},
        {"LoadMainMenu", &ScreenFaderSingleton::LoadMainMenu},
        {"ExitApplication", &ScreenFaderSingleton::ExitApplication},
    };
    // The call is found when it is scheduled; the schedule keeps it under the step's name.
    Step call = nullptr;
    for (const auto& [name, fn] : kSteps)
        if (name == step) call = fn;
    // A name missing from the table leaves `call` null, and the delayed call then does nothing
    // when it comes.
    invoke(step, delay, [this, call] {
        if (call) (this->*call)();
    });
}

void ScreenFaderSingleton::FadeAndLoadLevel() {
    schedule("FadeOut", 2.0f);
    schedule("LoadLevel", 3.0f);
    schedule("FadeIn", 4.0f);
}

void ScreenFaderSingleton::FadeAndLoadSpecificLevel(int level) {
    // With the default 0.95 s fade at normal speed, the overlay reaches full alpha at 1.95 s,
    // ahead of the load at 2.2 s.
    schedule("FadeOut", 1.0f);
    startRoutine(LoadSpecificLevel(2.2f, level));
    schedule("FadeIn", 2.75f);
}

void ScreenFaderSingleton::FadeAndReloadLevel() {
    schedule("FadeOut", 0.0f);
    // The score goes back to 0 a tenth of a second before the reload, while the old scene is still
    // up.
    schedule("ZeroOutPlayerScore", 1.15f);
    schedule("ReloadCurrentLevel", 1.25f);
    schedule("FadeIn", 2.25f);
}

void ScreenFaderSingleton::FadeAndLoadMainMenu() {
    schedule("FadeOut", 0.0f);
    schedule("LoadMainMenu", 1.0f);
    schedule("FadeIn", 3.0f);
}

void ScreenFaderSingleton::FadeAndQuitApplication() {
    schedule("FadeOut", 0.0f);
    schedule("ExitApplication", 1.25f);
}

void ScreenFaderSingleton::SkipStartWait() {
    if (world().currentScene() != game::sceneIndex::kStart || !isInvoking("FadeOut")) return;
    // The old calls must go before the names are queued again: a leftover "LoadLevel" would run
    // with the main menu current and go on to Classic.
    for (const char* step : {"FadeOut", "LoadLevel", "FadeIn"}) cancelInvoke(step);
    // FadeAndLoadLevel's schedule less its first two seconds.
    schedule("FadeOut", 0.0f);
    schedule("LoadLevel", 1.0f);
    schedule("FadeIn", 2.0f);
}

void ScreenFaderSingleton::LoadLevel() {
    const int scene = world().currentScene();
    if (scene == sceneIndex::kStart)
        world().loadScene(sceneIndex::kMainMenu);
    else if (scene == sceneIndex::kMainMenu)
        world().loadScene(sceneIndex::kClassic);
}

eng::Routine ScreenFaderSingleton::LoadSpecificLevel(float waitTime, int levelToLoad) {
    co_await eng::waitSeconds(waitTime);
    world().loadScene(levelToLoad);
    co_await eng::nextFrame();
}

void ScreenFaderSingleton::ReloadCurrentLevel() { world().loadScene(world().currentScene()); }

void ScreenFaderSingleton::LoadMainMenu() {
    const int scene = world().currentScene();
    if (scene == sceneIndex::kClassic || scene == sceneIndex::kArcade || scene == sceneIndex::kRelax)
        world().loadScene(sceneIndex::kMainMenu);
}

void ScreenFaderSingleton::ExitApplication() { engine().requestQuit(); }

void ScreenFaderSingleton::ZeroOutPlayerScore() {
    if (Round* round = Round::in(world()))
        round->zeroScore();
    else
        session(engine()).lastRound.score = 0;
}

void ScreenFaderSingleton::fadeTo(float alpha, float seconds) {
    if (!screenFadeTexture) {
        // Looked up again at each fade while the image is missing, so an overlay that turns up
        // after `onCreate` is still found.
        if (auto* ref = FaderReferenceSetup::current(engine())) screenFadeTexture = ref->faderRawImage;
        if (session(engine()).faderOverlayGone || !FaderReferenceSetup::current(engine())) return;
    }
    if (eng::RawImage* img = screenFadeTexture.get()) img->crossFadeAlpha(alpha, seconds, true);
}

void ScreenFaderSingleton::FadeIn() { fadeTo(fadeInAlpha, fadeInDuration); }
void ScreenFaderSingleton::FadeOut() { fadeTo(fadeOutAlpha, fadeOutDuration); }

}  // namespace game
