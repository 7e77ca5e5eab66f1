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
    aSource = object().get<eng::AudioSource>();
    menuScoreField = componentOnTagged<eng::Text>(world(), Tags::playerMenuScoreText);
    menuLevelField = componentOnTagged<eng::Text>(world(), Tags::playerMenuLevelText);
}

void SettingsAndPauseMenu::onStart() {
    engine().screen().sleepTimeout = 0;  // never dim the screen while the game is up (the one place it is set)
    if (pauselable) pauselable->setActive(true);
    if (gameoverlable) gameoverlable->setActive(false);
    if (newBestMark) newBestMark->setActive(false);
    lastRealTime = static_cast<float>(engine().time().realtimeSinceStartup());
    fitToScreen();
    invokeRepeating("slowUpdate", 0.25f, 0.25f, [this] { slowUpdate(); });
    if (eng::SettingsStore* store = engine().store()) {
        const std::string music = store->getString(keys::musicTap);
        if (music == "true") {
            muteAudio = true;
            if (MASource) MASource->volume = 0.5f;
        } else if (music == "false") {
            muteAudio = false;
            if (MASource) MASource->volume = 0.0f;
        }
    }
}

void SettingsAndPauseMenu::onUpdate() {
    if (menuTint) menuTint->setActive(world().currentScene() != sceneIndex::kMainMenu);
    fitToScreen();
    slide(readyToMove);
}

void SettingsAndPauseMenu::fitToScreen() {
    if (!useScreenSizeCalculations) return;
    const int w = engine().screen().width;
    const int h = engine().screen().height;
    // Again after a resize or a fullscreen switch, so the panel stays centred.
    if (w == fittedWidth_ && h == fittedHeight_) return;
    fittedWidth_ = w;
    fittedHeight_ = h;
    slideToPosition = glm::vec3(static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f);
    slideFromPosition = glm::vec3(static_cast<float>(w / 2), static_cast<float>(-h), 0.0f);
}

void SettingsAndPauseMenu::placePanel(glm::vec3 p) {
    if (!pauseMenu) return;
    if (placed_ && p == placedAt_) return;  // nothing else moves the panel
    if (auto* rect = pauseMenu->get<eng::RectTransform>()) {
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
    deltaTime = engine().time().deltaTime();
    if (ignoreGameTime) {
        const float now = static_cast<float>(engine().time().realtimeSinceStartup());
        deltaTime = now - lastRealTime;
        lastRealTime = now;
    }
    placePanel(glm::mix(slideFromPosition, slideToPosition, slideCurve.evaluate(step)));
    if (in) {
        step = std::min(step + moveSpeed * deltaTime, 1.0f);
    } else {
        step -= moveSpeed * deltaTime;
        if (step <= 0.0f) {
            step = 0.0f;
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
    if (rules && roundScoreField && !(round && !round->running()))
        roundScoreField->text = std::to_string(round && round->mode() == rules->mode ? round->score() : 0);
    if (menuLevelField) menuLevelField->text = std::to_string(levelOf(storedExperience(store)));
}

void SettingsAndPauseMenu::PauseGame() {
    isPaused = !isPaused;
    if (isPaused) {
        engine().time().setTimeScale(0.0f);
        return;
    }
    const SlowsPlay* slowed = world().findObjectOfType<SlowsPlay>(true);
    engine().time().setTimeScale(slowed ? slowed->resumeSpeed() : 1.0f);
}

void SettingsAndPauseMenu::CallPauseAndMenu() {
    if (onlyMenuIsUp) return;
    readyToMove = !readyToMove;
    PauseGame();
}

void SettingsAndPauseMenu::CallMenuOnly() {
    onlyMenuIsUp = true;
    readyToMove = !readyToMove;
}

void SettingsAndPauseMenu::MuteAudio() {
    if (session(engine()).sound && MASource) MASource->play();
    session(engine()).music = !session(engine()).music;
    if (MASource) MASource->mute = !session(engine()).music;
}

void SettingsAndPauseMenu::TheGameIsResetting() {
    theGameIsResetting = true;
    invoke("TheGameIsDoneResetting", 3.6f, [this] { TheGameIsDoneResetting(); });
}

void SettingsAndPauseMenu::TheGameIsDoneResetting() {
    theGameIsResetting = false;
    engine().time().setTimeScale(1.0f);
    if (pauselable) pauselable->setActive(true);
    if (gameoverlable) gameoverlable->setActive(false);
}

void SettingsAndPauseMenu::playClick() {
    if (session(engine()).sound && aSource) aSource->play();
}

void SettingsAndPauseMenu::FaderReloadLevel() {
    AdsController::HideAds(engine());
    playClick();
    TheGameIsResetting();
    if (Round* round = Round::in(world())) round->leave();
    if (isPaused) PauseGame();
    onlyMenuIsUp = false;
    readyToMove = !readyToMove;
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
    if (isPaused) PauseGame();
    onlyMenuIsUp = false;
    readyToMove = !readyToMove;
    if (auto* t = SceneTransition::of(engine())) t->toMainMenu();
}

void SettingsAndPauseMenu::FaderExitApplication() {
    playClick();
    TheGameIsResetting();
    if (isPaused) PauseGame();
    onlyMenuIsUp = false;
    readyToMove = !readyToMove;
    if (Round* round = Round::in(world())) round->clearMisses();
    if (auto* t = SceneTransition::of(engine())) t->quit();
}

}  // namespace game
