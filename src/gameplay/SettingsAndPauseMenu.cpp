/*
 * Drives the sliding menu panel, the pause and the exits from a scene. The button handlers mostly
 * flip flags: `readyToMove_` says whether the panel belongs in view, and `onUpdate` moves it there
 * a little each frame through `slide` and `placePanel`. `PauseGame` toggles the time scale, and
 * the exits undo a pause before starting the `SceneTransition`, whose steps are timed in game
 * seconds. A repeating `slowUpdate` refreshes the score and level texts from the store and the
 * round.
 */
#include "gameplay/SettingsAndPauseMenu.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "gameplay/AdsController.h"
#include "gameplay/GameModes.h"
#include "gameplay/ModeRules.h"
#include "gameplay/ModeScreen.h"
#include "gameplay/PlayEffects.h"
#include "gameplay/Round.h"
#include "gameplay/SceneLookup.h"
#include "gameplay/SceneTransition.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"

namespace game {

SettingsAndPauseMenu* SettingsAndPauseMenu::current(const eng::World& world) {
    return world.findObjectOfType<SettingsAndPauseMenu>();
}

void SettingsAndPauseMenu::onCreate() {
    aSource_ = object().get<eng::AudioSource>();
    // These lookups overwrite both fields, with null when no active object has the tag, so later
    // uses check them first.
    menuScoreField = componentOnTagged<eng::Text>(world(), Tags::playerMenuScoreText);
    menuLevelField = componentOnTagged<eng::Text>(world(), Tags::playerMenuLevelText);
}

void SettingsAndPauseMenu::onStart() {
    engine().screen().sleepTimeout = 0;  // never dim the screen while the game is up (the one place it is set)
    if (pauselable) pauselable->setActive(true);
    if (gameoverlable) gameoverlable->setActive(false);
    if (newBestMark) newBestMark->setActive(false);
    // Starts the real-time clock here, or the first frame's step would span all the time since the
    // engine started.
    lastRealTime_ = static_cast<float>(engine().time().realtimeSinceStartup());
    fitToScreen();
    invokeRepeating("slowUpdate", 0.25f, 0.25f, [this] { slowUpdate(); });
    // Only the exact strings "true" and "false" change the music volume; any other value leaves it
    // as the scene set it.
    if (eng::SettingsStore* store = engine().store()) {
        const std::string music = store->getString(keys::musicTap);
        if (music == "true") {
            muteAudio_ = true;
            if (MASource) MASource->volume = 0.5f;
        } else if (music == "false") {
            muteAudio_ = false;
            if (MASource) MASource->volume = 0.0f;
        }
    }
}

void SettingsAndPauseMenu::onUpdate() {
    if (menuTint) menuTint->setActive(world().currentScene() != sceneIndex::kMainMenu);
    fitToScreen();
    slide(readyToMove_);
}

void SettingsAndPauseMenu::fitToScreen() {
    if (!useScreenSizeCalculations) return;
    const int w = engine().screen().width;
    const int h = engine().screen().height;
    // Again after a resize or a fullscreen switch, so the panel stays centred.
    if (w == fittedWidth_ && h == fittedHeight_) return;
    fittedWidth_ = w;
    fittedHeight_ = h;
    // At 1920 by 1080 the panel rests at (960, 540) and hides at (960, -1080), a full screen
    // height below the bottom edge.
    slideToPosition_ = glm::vec3(static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f);
    slideFromPosition_ = glm::vec3(static_cast<float>(w / 2), static_cast<float>(-h), 0.0f);
}

void SettingsAndPauseMenu::placePanel(glm::vec3 p) {
    if (!pauseMenu) return;
    if (placed_ && p == placedAt_) return;  // nothing else moves the panel
    if (auto* rect = pauseMenu->get<eng::RectTransform>()) {
        // A false result leaves `placed_` false, so the next frame tries again even at the same
        // position.
        placed_ = rect->setPivotScreenPoint(glm::vec2(p));
    } else {
        pauseMenu->transform().setPosition(p);
        placed_ = true;
    }
    placedAt_ = p;
}

void SettingsAndPauseMenu::slide(bool in) {
    if (in && tintedColorBG) tintedColorBG->setActive(true);
    // The tint stays in view while the panel slides out, but the round behind it is back in play:
    // it takes clicks (from the pause button, say) only while the menu is on its way in or up.
    if (tintedColorBG)
        if (auto* img = tintedColorBG->get<eng::UiImage>()) img->raycastTarget = in;
    deltaTime_ = engine().time().deltaTime();
    if (ignoreGameTime) {
        // Real time keeps the panel moving while a pause holds the time scale at 0. The clock is
        // read every frame, at rest too, so the first step of a slide covers one frame and not the
        // whole wait before it.
        const float now = static_cast<float>(engine().time().realtimeSinceStartup());
        deltaTime_ = now - lastRealTime_;
        lastRealTime_ = now;
    }
    // Placed from the progress before this frame's step. At the default speed a 0.02 s frame adds
    // 0.02, so a full slide takes a second.
    placePanel(glm::mix(slideFromPosition_, slideToPosition_, slideCurve.evaluate(step_)));
    if (in) {
        step_ = std::min(step_ + moveSpeed * deltaTime_, 1.0f);
    } else {
        step_ -= moveSpeed * deltaTime_;
        if (step_ <= 0.0f) {
            step_ = 0.0f;
            if (tintedColorBG) tintedColorBG->setActive(false);
        }
    }
}

void SettingsAndPauseMenu::slowUpdate() {
    eng::SettingsStore* store = engine().store();
    const ModeRules* rules = nullptr;
    for (const ModeRules& r : allModeRules())
        if (r.scene == world().currentScene()) rules = &r;
    if (rules && menuScoreField) menuScoreField->text = std::to_string(store ? store->getInt(rules->highestKey, 0) : 0);
    // After a game over the score stays as the game controller left it: the final one.
    const Round* round = Round::in(world());
    // Written while a round is running or when there is none; no round, or a round of another
    // mode, shows 0.
    if (rules && roundScoreField && !(round && !round->running()))
        roundScoreField->text = std::to_string(round && round->mode() == rules->mode ? round->score() : 0);
    if (menuLevelField) menuLevelField->text = std::to_string(levelOf(storedExperience(store)));
}

void SettingsAndPauseMenu::PauseGame() {
    isPaused_ = !isPaused_;
    if (isPaused_) {
        engine().time().setTimeScale(0.0f);
        return;
    }
    // An effect that slows play supplies its own speed, so resuming doesn't cut it short; without
    // one the speed is 1.
    const SlowsPlay* slowed = world().findObjectOfType<SlowsPlay>(true);
    engine().time().setTimeScale(slowed ? slowed->resumeSpeed() : 1.0f);
}

void SettingsAndPauseMenu::CallPauseAndMenu() {
    if (onlyMenuIsUp_) return;
    readyToMove_ = !readyToMove_;
    PauseGame();
}

void SettingsAndPauseMenu::CallMenuOnly() {
    // While this is set, pausing and resuming through the menu do nothing; the three exits clear
    // it.
    onlyMenuIsUp_ = true;
    readyToMove_ = !readyToMove_;
}

void SettingsAndPauseMenu::MuteAudio() {
    if (session(engine()).sound && MASource) MASource->play();
    session(engine()).music = !session(engine()).music;
    if (MASource) MASource->mute = !session(engine()).music;
}

void SettingsAndPauseMenu::TheGameIsResetting() {
    theGameIsResetting_ = true;
    // At 3.6 s this comes after the last step of the reload (2.25 s) and home (3.0 s) schedules,
    // so `resetting` stays true through them.
    invoke("TheGameIsDoneResetting", 3.6f, [this] { TheGameIsDoneResetting(); });
}

void SettingsAndPauseMenu::TheGameIsDoneResetting() {
    theGameIsResetting_ = false;
    engine().time().setTimeScale(1.0f);
    if (pauselable) pauselable->setActive(true);
    if (gameoverlable) gameoverlable->setActive(false);
}

void SettingsAndPauseMenu::playClick() {
    if (session(engine()).sound && aSource_) aSource_->play();
}

void SettingsAndPauseMenu::FaderReloadLevel() {
    AdsController::HideAds(engine());
    playClick();
    TheGameIsResetting();
    if (Round* round = Round::in(world())) round->leave();
    // `PauseGame` is a toggle, so it is called only when paused. Called otherwise, it would stop
    // time here, and the transition's steps, timed in game seconds, would never come due. A menu
    // opened by `CallMenuOnly` paused nothing, so this is skipped.
    if (isPaused_) PauseGame();
    onlyMenuIsUp_ = false;
    readyToMove_ = !readyToMove_;
    if (auto* t = SceneTransition::of(engine())) t->reload();
    setModeScreenFlag(engine(), world().currentScene(), true);
    if (eng::SettingsStore* store = engine().store()) bumpCounter(*store, keys::reloadLevel);
}

void SettingsAndPauseMenu::FaderLoadMainMenu() {
    leaveForMainMenu();
    if (eng::SettingsStore* store = engine().store()) bumpCounter(*store, keys::reloadLevelHome);
}

void SettingsAndPauseMenu::leaveForMainMenu() {
    if (Round* round = Round::in(world())) round->leave();
    setModeScreenFlag(engine(), world().currentScene(), false);
    playClick();
    TheGameIsResetting();
    if (isPaused_) PauseGame();
    onlyMenuIsUp_ = false;
    readyToMove_ = !readyToMove_;
    if (auto* t = SceneTransition::of(engine())) t->toMainMenu();
}

void SettingsAndPauseMenu::FaderExitApplication() {
    playClick();
    TheGameIsResetting();
    if (isPaused_) PauseGame();
    onlyMenuIsUp_ = false;
    readyToMove_ = !readyToMove_;
    if (Round* round = Round::in(world())) round->clearMisses();
    if (auto* t = SceneTransition::of(engine())) t->quit();
}

bool SettingsAndPauseMenu::gameOverShown() const { return gameoverlable && gameoverlable->activeSelf(); }

void SettingsAndPauseMenu::pauseWithMenu() {
    // Unlike with `CallPauseAndMenu`, a second call does nothing, so callers need not know whether
    // the menu is already up.
    if (onlyMenuIsUp_ || isPaused_) return;
    readyToMove_ = !readyToMove_;
    PauseGame();
}

void SettingsAndPauseMenu::resumeFromMenu() {
    if (onlyMenuIsUp_ || !isPaused_) return;
    readyToMove_ = !readyToMove_;
    PauseGame();
}

void SettingsAndPauseMenu::showPanel(bool shown) {
    if (pauseMenu) pauseMenu->setActive(shown);
}

void SettingsAndPauseMenu::showGameOver(int fruitCut) {
    // Only fills and shows the panel: sliding it in is left to `CallMenuOnly`, and the heading to
    // `showGameOverHeading`.
    if (pauseMenu) pauseMenu->setActive(true);
    if (tintedColorBG)  // darker behind a game-over panel than behind a pause
        if (auto* img = tintedColorBG->get<eng::UiImage>()) img->color.a = 0.54f;
    if (Fruitcut) Fruitcut->text = std::to_string(fruitCut);
}

void SettingsAndPauseMenu::showGameOverHeading() {
    if (pauselable) pauselable->setActive(false);
    if (gameoverlable) gameoverlable->setActive(true);
}

void SettingsAndPauseMenu::showRoundResult(int score, int best, bool newBest) {
    if (roundScoreField) roundScoreField->text = std::to_string(score);
    // In a mode scene the next `slowUpdate` writes this text from the store again, so the stored
    // best must match `best` by then. The round score is left alone while the round exists and is
    // not running.
    if (menuScoreField) menuScoreField->text = std::to_string(best);
    if (newBestMark) newBestMark->setActive(newBest);
}

void SettingsAndPauseMenu::setMusicVolume(float volume) {
    if (MASource) MASource->volume = volume;
}

}  // namespace game
