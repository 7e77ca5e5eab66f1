#include "gameplay/SettingsAndPauseMenu.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModes.h"
#include "gameplay/GameVariables.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/ModeScreen.h"
#include "gameplay/SceneLookup.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"
#include "menus/ScreenFaderSingleton.h"
#include "powerups/FreezeEffect.h"
#include "services/AdsCotroller.h"

namespace game {

SettingsAndPauseMenu* SettingsAndPauseMenu::current(const eng::World& world) {
    if (SettingsAndPauseMenu* m = instance.get(); m && m->object().inScene() && m->object().activeInHierarchy()) return m;
    return world.findObjectOfType<SettingsAndPauseMenu>();
}

void SettingsAndPauseMenu::onCreate() {
    aSource = object().get<eng::AudioSource>();
    menuScoreField = componentOnTagged<eng::Text>(world(), Tags::playerMenuScoreText);
    menuLevelField = componentOnTagged<eng::Text>(world(), Tags::playerMenuLevelText);
    instance = this;
}

void SettingsAndPauseMenu::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void SettingsAndPauseMenu::onStart() {
    if (object().childCount() > 0 && object().child(0)->childCount() > 1) gg = object().child(0)->child(1);
    engine().screen().sleepTimeout = 0;  // never dim the screen in a menu
    if (pauselable) pauselable->setActive(true);
    if (gameoverlable) gameoverlable->setActive(false);
    if (newBestMark) newBestMark->setActive(false);
    lastRealTime = static_cast<float>(engine().time().realtimeSinceStartup());
    fitToScreen();
    invokeRepeating("Vok_SlowUpdate", 0.25f, 0.25f, [this] { Vok_SlowUpdate(); });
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
    if (MenuBGTint) MenuBGTint->setActive(world().currentScene() != scenes::kMainMenu);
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

void SettingsAndPauseMenu::Vok_SlowUpdate() {
    eng::SettingsStore* store = engine().store();
    const char* key = nullptr;
    const int* running = nullptr;
    switch (world().currentScene()) {
        case scenes::kClassic:
            key = keys::highestClassic;
            running = &gv().ClassicModeScore;
            break;
        case scenes::kArcade:
            key = keys::highestArcade;
            running = &gv().ArcadeModeScore;
            break;
        case scenes::kRelax:
            key = keys::highestRelax;
            running = &gv().RelaxModeScore;
            break;
        default: break;
    }
    if (key && menuScoreField) menuScoreField->text = std::to_string(store ? store->getInt(key, 0) : 0);
    // After a game over the score stays as the game controller left it: the final one.
    const GameController* gc = GameController::GameControllerInstance.get();
    if (running && roundScoreField && !(gc && !gc->gameIsRunning)) roundScoreField->text = std::to_string(*running);
    if (menuLevelField) menuLevelField->text = std::to_string(gv().Level());
}

void SettingsAndPauseMenu::PauseGame() {
    isPaused = !isPaused;
    if (isPaused) {
        engine().time().setTimeScale(0.0f);
        return;
    }
    FreezeEffect* freeze = FreezeEffect::instance.get();
    engine().time().setTimeScale(freeze && freeze->freezeEffectIsOn ? 0.6f : 1.0f);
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
    if (GlobalValue::isSound && MASource) MASource->play();
    GlobalValue::isMusic = !GlobalValue::isMusic;
    if (MASource) MASource->mute = !GlobalValue::isMusic;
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
    if (GlobalValue::isSound && aSource) aSource->play();
}

void SettingsAndPauseMenu::FaderReloadLevel() {
    AdsCotroller::HideAds();
    playClick();
    TheGameIsResetting();
    GameController::FruitcutscoreClassic = GameController::FruitcutscoreArcade = GameController::FruitcutscoreRelax = 0;
    if (isPaused) PauseGame();
    onlyMenuIsUp = false;
    readyToMove = !readyToMove;
    gv().FruitMissed = 0;
    if (auto* fader = ScreenFaderSingleton::Instance()) fader->FadeAndReloadLevel();
    setModeScreenFlag(world().currentScene(), true);
    if (eng::SettingsStore* store = engine().store()) bumpCounter(*store, keys::reloadLevel);
}

void SettingsAndPauseMenu::FaderLoadMainMenu() {
    GameController::FruitcutscoreClassic = GameController::FruitcutscoreArcade = GameController::FruitcutscoreRelax = 0;
    setModeScreenFlag(world().currentScene(), false);
    playClick();
    TheGameIsResetting();
    if (isPaused) PauseGame();
    onlyMenuIsUp = false;
    readyToMove = !readyToMove;
    gv().FruitMissed = 0;
    if (auto* fader = ScreenFaderSingleton::Instance()) fader->FadeAndLoadMainMenu();
    if (eng::SettingsStore* store = engine().store()) bumpCounter(*store, keys::reloadLevelHome);
}

void SettingsAndPauseMenu::FaderExitApplication() {
    playClick();
    TheGameIsResetting();
    if (isPaused) PauseGame();
    onlyMenuIsUp = false;
    readyToMove = !readyToMove;
    gv().FruitMissed = 0;
    if (auto* fader = ScreenFaderSingleton::Instance()) fader->FadeAndQuitApplication();
}

void SettingsAndPauseMenu::Debugging(const std::string& msg) { eng::logDebug(" '" + msg + "' "); }
void SettingsAndPauseMenu::Debugging() { eng::logDebug(" 'Debugging is being Called' "); }

}  // namespace game
