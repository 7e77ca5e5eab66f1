/*
 * Runs a mode scene's screen: it starts the round from the info pop-up, refreshes the score and
 * level texts each frame, and turns buttons, Escape and lost focus into pause and resume. Pausing
 * and resuming each start a 0.3 second routine, and flip_ records which one is under way so that a
 * press in that time can cancel it. At most one such routine is meant to run, its handle in
 * flipRoutine_. The pausing itself, the fades and the scene changes are left to the scene's
 * SettingsAndPauseMenu, and most presses still work on the pop-ups without one.
 */
#include "gameplay/ModeScreen.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/ModeRules.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StoredRecords.h"

namespace game {

ModeScreen* ModeScreen::forMode(const eng::World& world, GameModes mode) {
    for (ModeScreen* screen : world.findObjectsOfType<ModeScreen>())
        if (screen->mode == mode) return screen;
    return nullptr;
}

// The flag waits in the session until the mode's screen starts and reads it. A scene index that
// belongs to no mode changes nothing.
void setModeScreenFlag(eng::Engine& engine, int sceneIndex, bool on) {
    for (const ModeRules& rules : allModeRules())
        if (rules.scene == sceneIndex) session(engine).skipInfoPopUpOf(rules.mode) = on;
}

void ModeScreen::onStart() {
    aSource = object().get<eng::AudioSource>();
    if (session(engine()).skipInfoPopUpOf(mode) && pauseButton) pauseButton->setActive(true);
}

void ModeScreen::onUpdate() {
    desktopPauseKeys();
    auto* menu = SettingsAndPauseMenu::current(world());
    // Repeated every frame, so the in-game menu's panel stays hidden while the pause pop-up is up,
    // whoever shows it.
    if (pausePopUp && pausePopUp->activeSelf() && menu) menu->showPanel(false);
    if (scoreText) {
        // No round is live before the continue button, and the text then shows 0.
        const Round* round = Round::in(world());
        scoreText->text = std::to_string(round ? round->score() : 0);
    }
    if (levelText) levelText->text = std::to_string(levelOf(storedExperience(engine().store())));
}

void ModeScreen::desktopPauseKeys() {
    // On the desktop, Escape works the pause and resume buttons, and a window that loses focus
    // pauses a running round, as a phone does when another app comes up.
    const bool focus = engine().screen().hasFocus;
    // True only in the frame where focus goes, because hadFocus_ is brought up to date every
    // frame. A window that stays in the background therefore asks for one pause, not one a frame.
    const bool lostFocus = hadFocus_ && !focus;
    hadFocus_ = focus;
    const bool wanted = pauseWanted();
    const bool canPause = pauseButton && pauseButton->activeInHierarchy() && !wanted;
    // Escape acts on the topmost thing: first the info pop-up, then a pause that is coming or in
    // force, and only then the pause button. It also wins over a focus loss in the same frame, so
    // one frame makes at most one press.
    if (engine().input().keyWentDown("Escape")) {
        if (infoPopUp && infoPopUp->activeSelf())
            pressInfoBack();
        else if (wanted)
            pressResume();
        else if (canPause)
            pressPause();
    } else if (lostFocus && canPause) {
        pressPause();
    }
}

// flip_ is asked before the pop-up, because the pop-up stays active during the 0.3 seconds of its
// closing. Going by activeSelf alone, a press in that time would count as a resume instead of a
// new pause.
bool ModeScreen::pauseWanted() const {
    if (flip_ == Flip::Pausing) return true;
    if (flip_ == Flip::Resuming) return false;
    return pausePopUp && pausePopUp->activeSelf();
}

void ModeScreen::playClick() {
    if (session(engine()).sound && aSource) aSource->play();
}

void ModeScreen::swapPopController(const char* name) {
    if (!pausePopUp) return;
    if (auto* anim = pausePopUp->get<eng::Animator>()) {
        anim->setController(nullptr);
        anim->setController(eng::AnimatorController::load(name));
    }
}

void ModeScreen::continueRound() {
    engine().time().setTimeScale(1.0f);
    playClick();
    if (infoPopUp) infoPopUp->setActive(false);
    if (pauseButton) pauseButton->setActive(true);
    // This object carries the game controller and the round, so activating it is what makes the
    // round live.
    if (roundController) roundController->setActive(true);
    if (Slicer) Slicer->setActive(true);
    if (trail) trail->setActive(true);
}

void ModeScreen::pressPause() {
    if (infoPopUp && infoPopUp->activeSelf()) return;
    if (pauseWanted()) return;  // already pausing or paused: a second press changes nothing
    // Pressed while the pop-up is still closing: that close is dropped and the pop-up stays up.
    if (flip_ == Flip::Resuming) stopRoutine(flipRoutine_);
    // A stopped routine never reaches its own reset of flip_, so the reset is made here.
    flip_ = Flip::None;
    playClick();
    flipRoutine_ = startRoutine(pauseAfterPopIn());
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu) menu->showPanel(false);
    if (pausePopUp) pausePopUp->setActive(true);
    swapPopController("Pausepop");
}

// The menu's pause is called only after the wait; until then pressResume can stop this routine and
// has no pause to undo.
eng::Routine ModeScreen::pauseAfterPopIn() {
    flip_ = Flip::Pausing;
    if (pauseButton) pauseButton->setActive(false);
    co_await eng::waitSeconds(0.3);
    flip_ = Flip::None;
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu) menu->pauseWithMenu();
}

void ModeScreen::pressResume() {
    if (flip_ == Flip::Resuming) return;  // already closing
    // Taken before flip_ is cleared below, since the last step needs it to tell a pause in force
    // from one that was still pending.
    const bool pausePending = flip_ == Flip::Pausing;
    // Resumed before the pop-in had paused the game: the pause is called off, nothing to undo.
    if (pausePending) stopRoutine(flipRoutine_);
    flip_ = Flip::None;
    playClick();
    flipRoutine_ = startRoutine(resumeAfterPopOut());
    swapPopController("Pausepopout");
    auto* menu = SettingsAndPauseMenu::current(world());
    if (!pausePending && menu) menu->resumeFromMenu();
}

eng::Routine ModeScreen::resumeAfterPopOut() {
    flip_ = Flip::Resuming;
    auto* gc = world().findObjectOfType<GameController>();
    // With the game-over panel up, the pause button stays hidden after the pop-up closes.
    const bool over = gc && gc->gameOverPanel && gc->gameOverPanel->activeSelf();
    if (pauseButton) pauseButton->setActive(!over);
    co_await eng::waitSeconds(0.3);
    flip_ = Flip::None;
    // The pop-up goes only after the wait, which leaves the pop-out time to show. A pause pressed
    // before then stops the routine short of this line, and the pop-up stays.
    if (pausePopUp) pausePopUp->setActive(false);
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu) menu->showPanel(true);
}

void ModeScreen::pressHome() {
    playClick();
    if (auto* menu = SettingsAndPauseMenu::current(world())) menu->FaderLoadMainMenu();
}

void ModeScreen::pressInfoBack() {
    if (!infoPopUp || !infoPopUp->activeSelf()) return;
    // Once: a second press during the fade would start a second one.
    auto* menu = SettingsAndPauseMenu::current(world());
    if (!menu || menu->resetting()) return;
    playClick();
    menu->leaveForMainMenu();  // not a return from the in-game menu: the home count stays
}

void ModeScreen::pressReload() {
    playClick();
    if (auto* menu = SettingsAndPauseMenu::current(world())) menu->FaderReloadLevel();
}

}  // namespace game
