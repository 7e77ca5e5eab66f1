/*
 * Runs the main menu: its pop-ups, sound and music switches, best scores, and the buttons for game
 * services and sharing. Button handlers play the click and then pass to shared helpers. Opening a
 * pop-up turns the blade off and starts the opening animation; closing turns it on again and
 * leaves a routine to hide the pop-up when the animation has had its time. `closing_` records
 * those routines so that reopening can stop them. The switches exist both as session flags and as
 * stored texts, and the show methods bring flag and button picture in line with the text.
 */
#include "menus/MainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "gameplay/AdsController.h"
#include "gameplay/GameModes.h"
#include "gameplay/GameServices.h"
#include "gameplay/ModeRules.h"
#include "gameplay/PlatformCalls.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StoredRecords.h"
#include "services/ShareIntent.h"

namespace game {

namespace {
// Swaps exactly "true" and "false"; an empty or other text stays as it is. The switches have
// normally been given a text by then, because onStart() initialises them.
void flipStored(eng::SettingsStore* store, const char* key) {
    if (!store) return;
    const std::string v = store->getString(key);
    if (v == "true")
        store->setString(key, "false");
    else if (v == "false")
        store->setString(key, "true");
}
}  // namespace

void MainMenu::onStart() {
    if (topButtons) topButtons->setActive(true);
    if (bottomButtons) bottomButtons->setActive(true);
    session(engine()).gameServices().initialise();
    aSource = object().get<eng::AudioSource>();
    showSoundSwitch();
    showMusicSwitch();
    startRoutine(showBannerSoon());
    if (storePopUp) storePopUp->setActive(false);
    if (missionsPopUp) missionsPopUp->setActive(false);
    if (aboutPopUp) aboutPopUp->setActive(false);
    if (shareNote) shareNote->object().setActive(false);
}

// Trail and slicer are switched together, so the blade is neither seen without cutting nor cuts
// unseen.
void MainMenu::setBladeActive(bool active) {
    if (trail) trail->setActive(active);
    if (slicer) slicer->setActive(active);
}

eng::Routine MainMenu::showBannerSoon() {
    co_await eng::waitSeconds(2.0);
    AdsController::ShowAdsBanner(engine());
}

void MainMenu::onUpdate() {
    menuTint = world().find("MenuBGTint");
    // The tint is shown only in scenes other than the main menu.
    if (menuTint) menuTint->setActive(world().currentScene() != sceneIndex::kMainMenu);
    // Escape quits from the main menu scene only, so the same key can serve other purposes
    // elsewhere.
    if (world().currentScene() == sceneIndex::kMainMenu && engine().input().keyWentDown("Escape")) {
        engine().requestQuit();
        eng::logDebug("quit");
    }
    const eng::SettingsStore* store = engine().store();
    for (const ModeRules& rules : allModeRules())
        if (eng::Text* t = bestTexts[static_cast<std::size_t>(rules.mode)])
            t->text = std::to_string(store ? store->getInt(rules.highestKey, 0) : 0);
}

void MainMenu::playClick() {
    if (session(engine()).sound && aSource) aSource->play();
}

// The stored text is applied to the session flag first, because the picture is chosen from the
// flag. Without a store the flag keeps its value.
void MainMenu::showSoundSwitch() {
    if (eng::SettingsStore* store = engine().store()) initialiseSwitch(*store, keys::soundTap, session(engine()).sound);
    if (soundButton) soundButton->sprite = session(engine()).sound ? onSound : offSound;
}

void MainMenu::showMusicSwitch() {
    if (eng::SettingsStore* store = engine().store()) initialiseSwitch(*store, keys::musicTap, session(engine()).music);
    if (musicButton) musicButton->sprite = session(engine()).music ? onMusic : offMusic;
    // Music on means volume 0.5 here, off means 0.
    if (auto* menu = SettingsAndPauseMenu::current(world())) menu->setMusicVolume(session(engine()).music ? 0.5f : 0.0f);
}

// The click comes before the flip, so the press that turns sound off is still heard and the one
// that turns it on is silent. The flag is flipped as well as the text so that the switch works
// without a store; with one, showSoundSwitch() lets the stored text decide.
void MainMenu::toggleSound() {
    playClick();
    session(engine()).sound = !session(engine()).sound;
    flipStored(engine().store(), keys::soundTap);
    showSoundSwitch();
}

void MainMenu::toggleMusic() {
    playClick();
    if (auto* menu = SettingsAndPauseMenu::current(world())) menu->MuteAudio();
    // This method does not flip the session flag itself; the flipped text reaches it through
    // showMusicSwitch().
    flipStored(engine().store(), keys::musicTap);
    showMusicSwitch();
}

void MainMenu::restartPopAnimation(eng::SceneObject* pop, const char* controller) {
    if (!pop) return;
    if (auto* anim = pop->get<eng::Animator>()) {
        // Cleared first so that setting the same controller again, as on a second opening, counts
        // as a change and the animation starts over.
        anim->setController(nullptr);
        anim->setController(eng::AnimatorController::load(controller));
    }
}

// Hides the frame picture at once, and the pop-up after 0.3 seconds. The picture is enabled again
// before the pop-up goes inactive, so the next opening finds it visible. Objects are held as Ref
// and tested after the wait, because they may be gone by then.
eng::Routine MainMenu::closeAfterAnimation(eng::Ref<eng::SceneObject> pop) {
    const eng::Ref<eng::UiImage> img = pop && pop->child(0) ? pop->child(0)->get<eng::UiImage>() : nullptr;
    if (img) img->setEnabled(false);
    co_await eng::waitSeconds(0.3);
    if (img) img->setEnabled(true);
    if (pop) pop->setActive(false);
    std::erase_if(closing_, [&](const Closing& c) { return c.pop == pop.get(); });
}

// Stops a pending close, which would otherwise hide a pop-up reopened within its 0.3 seconds. The
// stopped routine no longer gets to restore the frame picture, so that is done here.
void MainMenu::cancelClose(eng::SceneObject* pop) {
    for (auto it = closing_.begin(); it != closing_.end();) {
        if (it->pop != pop) {
            ++it;
            continue;
        }
        stopRoutine(it->routine);
        if (eng::SceneObject* frame = pop ? pop->child(0) : nullptr)
            if (auto* img = frame->get<eng::UiImage>()) img->setEnabled(true);
        // erase() gives the next valid position, so the loop must not advance the iterator itself
        // in this case.
        it = closing_.erase(it);
    }
}

void MainMenu::openPopUp(eng::SceneObject* pop, bool overMenu) {
    if (overMenu) {
        if (topButtons) topButtons->setActive(false);
        if (bottomButtons) bottomButtons->setActive(false);
    }
    // A drag on the pop-up (a slider, say) must not slice the menu fruit behind it.
    setBladeActive(false);
    cancelClose(pop);
    if (pop) pop->setActive(true);
    restartPopAnimation(pop, "Setting");
}

// Any earlier close is cancelled before the new one is recorded, so pressing close twice leaves
// one routine, with its wait counted from the second press.
void MainMenu::closePopUp(eng::SceneObject* pop, bool overMenu) {
    if (overMenu) {
        if (topButtons) topButtons->setActive(true);
        if (bottomButtons) bottomButtons->setActive(true);
    }
    setBladeActive(true);
    restartPopAnimation(pop, "Settingout");
    cancelClose(pop);
    closing_.push_back({pop, startRoutine(closeAfterAnimation(pop))});
}

void MainMenu::openSettings() {
    playClick();
    openPopUp(settingsPopUp, true);
}

void MainMenu::closeSettings() {
    playClick();
    closePopUp(settingsPopUp, true);
}

void MainMenu::openMissions() {
    playClick();
    // Passing false leaves the top and bottom buttons as they are; settings and about hide them
    // while open.
    openPopUp(missionsPopUp, false);
}

void MainMenu::closeMissions() {
    playClick();
    closePopUp(missionsPopUp, false);
}

void MainMenu::openStore() {
    playClick();
    if (storeHint)
        storeHint->text = std::string(engine().input().touchPointer ? "tap" : "click") +
                          " an item to choose it  -  a locked item unlocks after a short spot";
    // The store is shown and hidden directly, without animation, so it needs no entry in
    // `closing_`.
    if (storePopUp) storePopUp->setActive(true);
    setBladeActive(false);
}

void MainMenu::closeStore() {
    playClick();
    if (storePopUp) storePopUp->setActive(false);
    setBladeActive(true);
}

// If the services are not ready, the press only starts their initialisation and shows nothing; the
// player has to press again. Achievements work the same way.
void MainMenu::showLeaderboards() {
    playClick();
    if (session(engine()).gameServices().isInitialised())
        session(engine()).gameServices().showLeaderboards();
    else
        session(engine()).gameServices().initialise();
}

void MainMenu::showAchievements() {
    eng::logDebug("click");
    playClick();
    if (session(engine()).gameServices().isInitialised())
        session(engine()).gameServices().showAchievements();
    else
        session(engine()).gameServices().initialise();
}
void MainMenu::rateUs() {
    playClick();
    ShareIntent::rateUs(session(engine()).platformCalls());
}

void MainMenu::shareApp() {
    playClick();
    const bool copied = ShareIntent::shareApp(session(engine()).platformCalls());
    // Without a clipboard the player can still read the link off the screen.
    startRoutine(showShareNote(copied ? "Link copied - paste it anywhere to share Pulp Blade"
                                      : "Share this link: " + ShareIntent::shareLink(session(engine()).platformCalls())));
}

eng::Routine MainMenu::showShareNote(std::string text) {
    if (!shareNote) co_return;
    // Each press takes a new number. With presses at 0 and 2 seconds, the first routine wakes at
    // 3, finds 2 instead of its own 1 and leaves the note; the second hides it at 5.
    const int shown = ++shareNotes_;
    shareNote->text = text;
    shareNote->object().setActive(true);
    co_await eng::waitRealSeconds(3.0);
    if (shown == shareNotes_) shareNote->object().setActive(false);  // a later press keeps its own note up
}

void MainMenu::openAbout() {
    playClick();
    // With no pop-up in the scene the button hands over to ShareIntent instead, and the menu
    // buttons and blade stay as they were.
    if (!aboutPopUp) {
        ShareIntent::aboutUs(session(engine()).platformCalls());
        return;
    }
    openPopUp(aboutPopUp, true);
}

void MainMenu::closeAbout() {
    playClick();
    closePopUp(aboutPopUp, true);
}

void MainMenu::openPrivacyPage() {
    playClick();
    ShareIntent::aboutUs(session(engine()).platformCalls());
}

void MainMenu::openLicences() {
    playClick();
    session(engine()).platformCalls().openUrl("licences.html");  // beside the page, which opens it in a new tab
}

}  // namespace game
