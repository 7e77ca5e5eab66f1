#include "gameplay/ModeScreen.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Text.h"
#include "gameplay/ArcadeGamePlay.h"
#include "gameplay/GameController.h"
#include "gameplay/GameVariables.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/Relaxmodeplay.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StaterClassic.h"

namespace game {

ModeScreen* ModeScreen::forMode(const eng::World& world, GameModes mode) {
    switch (mode) {
        case GameModes::Classic: return world.findObjectOfType<StaterClassic>();
        case GameModes::Arcade: return world.findObjectOfType<ArcadeGamePlay>();
        case GameModes::Relax: return world.findObjectOfType<Relaxmodeplay>();
    }
    return nullptr;
}

void setModeScreenFlag(int sceneIndex, bool on) {
    switch (sceneIndex) {
        case scenes::kClassic: StaterClassic::ishowinfopop = on; break;
        case scenes::kArcade: ArcadeGamePlay::ishowinfopopAracde = on; break;
        case scenes::kRelax: Relaxmodeplay::ishowinfopopRelax = on; break;
        default: break;
    }
}

void ModeScreen::onStart() {
    aSource = object().get<eng::AudioSource>();
    if (showInfoFlag() && pausebutton) pausebutton->setActive(true);
}

void ModeScreen::onUpdate() {
    desktopPauseKeys();
    auto* menu = SettingsAndPauseMenu::current(world());
    if (pausepop && pausepop->activeSelf() && menu && menu->pauseMenu) menu->pauseMenu->setActive(false);
    if (eng::Text* t = scoreText()) t->text = std::to_string(score());
    if (eng::Text* t = levelText()) t->text = std::to_string(gv().Level());
}

void ModeScreen::desktopPauseKeys() {
    // On the desktop, Escape works the pause and resume buttons, and a window that loses focus
    // pauses a running round, as a phone does when another app comes up.
    const bool focus = engine().screen().hasFocus;
    const bool lostFocus = hadFocus_ && !focus;
    hadFocus_ = focus;
    const bool wanted = pauseWanted();
    const bool canPause = pausebutton && pausebutton->activeInHierarchy() && !wanted;
    if (engine().input().keyWentDown("Escape")) {
        if (Infopop && Infopop->activeSelf())
            OnInfoBack();
        else if (wanted)
            OnResume();
        else if (canPause)
            Onpuse();
    } else if (lostFocus && canPause) {
        Onpuse();
    }
}

bool ModeScreen::pauseWanted() const {
    if (flip_ == Flip::Pausing) return true;
    if (flip_ == Flip::Resuming) return false;
    return pausepop && pausepop->activeSelf();
}

void ModeScreen::playClick() {
    if (GlobalValue::isSound && aSource) aSource->play();
}

void ModeScreen::swapPopController(const char* name) {
    if (!pausepop) return;
    if (auto* anim = pausepop->get<eng::Animator>()) {
        anim->setController(nullptr);
        anim->setController(eng::AnimatorController::load(name));
    }
}

void ModeScreen::continueRound() {
    engine().time().setTimeScale(1.0f);
    playClick();
    if (Infopop) Infopop->setActive(false);
    if (pausebutton) pausebutton->setActive(true);
    if (ClassicGameController) ClassicGameController->setActive(true);
    if (Slicer) Slicer->setActive(true);
    if (Touchobj) Touchobj->setActive(true);
}

void ModeScreen::Onpuse() {
    if (Infopop && Infopop->activeSelf()) return;
    if (pauseWanted()) return;  // already pausing or paused: a second press changes nothing
    // Pressed while the pop-up is still closing: that close is dropped and the pop-up stays up.
    if (flip_ == Flip::Resuming) stopRoutine(flipRoutine_);
    flip_ = Flip::None;
    playClick();
    flipRoutine_ = startRoutine(ispausewait());
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu && menu->pauseMenu) menu->pauseMenu->setActive(false);
    if (pausepop) pausepop->setActive(true);
    swapPopController("Pausepop");
}

eng::Routine ModeScreen::ispausewait() {
    flip_ = Flip::Pausing;
    if (pausebutton) pausebutton->setActive(false);
    co_await eng::waitSeconds(0.3);
    flip_ = Flip::None;
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu && !menu->onlyMenuIsUp && !menu->isPaused) {
        menu->readyToMove = !menu->readyToMove;
        menu->PauseGame();
    }
}

void ModeScreen::OnResume() {
    if (flip_ == Flip::Resuming) return;  // already closing
    const bool pausePending = flip_ == Flip::Pausing;
    // Resumed before the pop-in had paused the game: the pause is called off, nothing to undo.
    if (pausePending) stopRoutine(flipRoutine_);
    flip_ = Flip::None;
    playClick();
    flipRoutine_ = startRoutine(ispausewaitResume());
    swapPopController("Pausepopout");
    auto* menu = SettingsAndPauseMenu::current(world());
    if (!pausePending && menu && !menu->onlyMenuIsUp && menu->isPaused) {
        menu->readyToMove = !menu->readyToMove;
        menu->PauseGame();
    }
}

eng::Routine ModeScreen::ispausewaitResume() {
    flip_ = Flip::Resuming;
    auto* gc = world().findObjectOfType<GameController>();
    const bool over = gc && gc->gameOverPanel && gc->gameOverPanel->activeSelf();
    if (pausebutton) pausebutton->setActive(!over);
    co_await eng::waitSeconds(0.3);
    flip_ = Flip::None;
    if (pausepop) pausepop->setActive(false);
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu && menu->pauseMenu) menu->pauseMenu->setActive(true);
}

void ModeScreen::OnHome() {
    playClick();
    if (auto* menu = SettingsAndPauseMenu::current(world())) menu->FaderLoadMainMenu();
}

void ModeScreen::OnInfoBack() {
    if (!Infopop || !Infopop->activeSelf()) return;
    // Once: a second press during the fade would start a second one.
    auto* menu = SettingsAndPauseMenu::current(world());
    if (!menu || menu->theGameIsResetting) return;
    playClick();
    menu->leaveForMainMenu();  // not a return from the in-game menu: the home count stays
}

void ModeScreen::OnReload() {
    playClick();
    if (auto* menu = SettingsAndPauseMenu::current(world())) menu->FaderReloadLevel();
}

}  // namespace game
