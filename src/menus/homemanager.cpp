/*
 * Button handlers play the click first, then change a switch, open or close a pop-up, or call a
 * service. Pop-ups other than the store share openPopUp() and closePopUp(), which swap the menu's
 * groups, the blade and the animation; a closing one is hidden by a routine after its pop-out.
 * Linked objects are tested for null before use, so a scene may leave some out. The scores and
 * Escape are handled each frame.
 */
#include "menus/homemanager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "gameplay/GameModes.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StoredRecords.h"
#include "services/AdsCotroller.h"
#include "services/GameServices.h"
#include "services/ShareIntent.h"

namespace game {

namespace {
// The stored switches are the texts "true" and "false". A missing key or another text is left as
// it is.
void flipStored(eng::SettingsStore* store, const char* key) {
    if (!store) return;
    const std::string v = store->getString(key);
    if (v == "true")
        store->setString(key, "false");
    else if (v == "false")
        store->setString(key, "true");
}
}  // namespace

void homemanager::onStart() {
    if (g1) g1->setActive(true);
    if (g2) g2->setActive(true);
    GameServices::Initialise();
    aSource = object().get<eng::AudioSource>();
    checkSetting();
    checkSettingmusic();
    engine().screen().sleepTimeout = -1;
    startRoutine(isBannerads());
    if (Storepop) Storepop->setActive(false);
    if (Missionpop) Missionpop->setActive(false);
    if (Aboutpop) Aboutpop->setActive(false);
    if (shareNote) shareNote->object().setActive(false);
}

void homemanager::setBladeActive(bool active) {
    if (Cutterobj) Cutterobj->setActive(active);
    if (Slicerobj) Slicerobj->setActive(active);
}

eng::Routine homemanager::isBannerads() {
    // The banner waits two seconds after the menu starts, without holding up the rest of
    // onStart().
    co_await eng::waitSeconds(2.0);
    AdsCotroller::ShowAdsBanner();
}

void homemanager::onUpdate() {
    MenuBGTint = world().find("MenuBGTint");
    if (MenuBGTint) MenuBGTint->setActive(world().currentScene() != scenes::kMainMenu);
    if (world().currentScene() == scenes::kMainMenu && engine().input().keyWentDown("Escape")) {
        engine().requestQuit();
        eng::logDebug("quit");
    }
    // Scores are read again every frame, so a new record shows without anyone telling the menu. A
    // missing store or key gives 0.
    const eng::SettingsStore* store = engine().store();
    auto set = [&](eng::Text* t, const char* key) {
        if (t) t->text = std::to_string(store ? store->getInt(key, 0) : 0);
    };
    set(ClassicScore, keys::highestClassic);
    set(ArcadeScore, keys::highestArcade);
    set(RelaxScore, keys::highestRelax);
}

void homemanager::btnsound() {
    if (GlobalValue::isSound && aSource) aSource->play();
}

void homemanager::checkSetting() {
    // initialiseSwitch() gets both the stored key and the live flag, so the icon is chosen only
    // after it has run.
    if (eng::SettingsStore* store = engine().store()) initialiseSwitch(*store, keys::soundTap, GlobalValue::isSound);
    if (soundButton) soundButton->sprite = GlobalValue::isSound ? onSound : offSound;
}

void homemanager::checkSettingmusic() {
    if (eng::SettingsStore* store = engine().store()) initialiseSwitch(*store, keys::musicTap, GlobalValue::isMusic);
    if (musicButton) musicButton->sprite = GlobalValue::isMusic ? onMusic : offMusic;
    // Music is silenced by volume, 0.5 when on and 0 when off; the source itself is not stopped
    // here.
    if (auto* menu = SettingsAndPauseMenu::current(world()))
        if (menu->MASource) menu->MASource->volume = GlobalValue::isMusic ? 0.5f : 0.0f;
}

void homemanager::soundBtn() {
    // The click comes before the flip, so it obeys the old state: switching sound off is still
    // heard, switching it on is silent.
    btnsound();
    GlobalValue::isSound = !GlobalValue::isSound;
    flipStored(engine().store(), keys::soundTap);
    checkSetting();
}

// Unlike soundBtn(), this does not flip the flag itself. MuteAudio() runs first if an in-game menu
// exists, then the stored text is flipped, and checkSettingmusic() sets the icon and volume last.
void homemanager::musicbtn() {
    btnsound();
    if (auto* menu = SettingsAndPauseMenu::current(world())) menu->MuteAudio();
    flipStored(engine().store(), keys::musicTap);
    checkSettingmusic();
}

void homemanager::restartPopAnimation(eng::SceneObject* pop, const char* controller) {
    if (!pop) return;
    if (auto* anim = pop->get<eng::Animator>()) {
        // Detaching first gives the animator a change of controller even when the same one is
        // asked for twice in a row.
        anim->setController(nullptr);
        anim->setController(eng::AnimatorController::load(controller));
    }
}

// The first child's image goes at once while the rest plays out for 0.3 s. It is enabled again
// before the pop-up is hidden, or the next opening would lack it. Both references are tested again
// after the wait, as the objects may be gone by then.
eng::Routine homemanager::closeAfterAnimation(eng::Ref<eng::SceneObject> pop) {
    const eng::Ref<eng::UiImage> img = pop && pop->child(0) ? pop->child(0)->get<eng::UiImage>() : nullptr;
    if (img) img->setEnabled(false);
    co_await eng::waitSeconds(0.3);
    if (img) img->setEnabled(true);
    if (pop) pop->setActive(false);
}

void homemanager::openPopUp(eng::SceneObject* pop, bool overMenu) {
    if (overMenu) {
        if (g1) g1->setActive(false);
        if (g2) g2->setActive(false);
    }
    // A drag on the pop-up (a slider, say) must not slice the menu fruit behind it.
    setBladeActive(false);
    if (pop) pop->setActive(true);
    restartPopAnimation(pop, "Setting");
}

// The menu's groups and the blade come back at once; the pop-up stays active until its routine
// hides it.
void homemanager::closePopUp(eng::SceneObject* pop, bool overMenu) {
    if (overMenu) {
        if (g1) g1->setActive(true);
        if (g2) g2->setActive(true);
    }
    setBladeActive(true);
    restartPopAnimation(pop, "Settingout");
    startRoutine(closeAfterAnimation(pop));
}

void homemanager::onSetting() {
    btnsound();
    openPopUp(Settingpop, true);
}

void homemanager::onCloseSetting() {
    btnsound();
    closePopUp(Settingpop, true);
}

void homemanager::onMission() {
    btnsound();
    openPopUp(Missionpop, false);
}

void homemanager::onMissionBack() {
    btnsound();
    closePopUp(Missionpop, false);
}

// The store skips openPopUp(): it appears without an animation and leaves the menu's groups
// showing. The hint is rebuilt at each opening, since the player may have changed pointer.
void homemanager::OnStore() {
    btnsound();
    if (storeHint)
        storeHint->text = std::string(engine().input().touchPointer ? "tap" : "click") +
                          " an item to choose it  -  a locked item unlocks after a short spot";
    if (Storepop) Storepop->setActive(true);
    setBladeActive(false);
}

void homemanager::OnStoreBack() {
    btnsound();
    if (Storepop) Storepop->setActive(false);
    setBladeActive(true);
}

void homemanager::onShowLeaderBoardClick() {
    btnsound();
    // If the services are not ready, this press only asks for them to start; the leaderboards need
    // another press.
    if (GameServices::IsInitialised())
        GameServices::ShowLeaderboards();
    else
        GameServices::Initialise();
}

void homemanager::onShowAchivmentClick() {
    eng::logDebug("click");
    btnsound();
    if (GameServices::IsInitialised())
        GameServices::ShowAchievements();
    else
        GameServices::Initialise();
}
void homemanager::rateUs() {
    btnsound();
    ShareIntent::rateUs();
}

void homemanager::shareApp() {
    btnsound();
    const bool copied = ShareIntent::shareApp();
    // Without a clipboard the player can still read the link off the screen.
    startRoutine(showShareNote(copied ? "Link copied - paste it anywhere to share Pulp Blade"
                                      : "Share this link: " + ShareIntent::storeLink()));
}

eng::Routine homemanager::showShareNote(std::string text) {
    if (!shareNote) co_return;
    // Each note takes a number, and only the latest may hide the label. With presses at 0 s and 2
    // s, note 1 wakes at 3 s, finds the count at 2 and leaves the label; note 2 hides it at 5 s.
    const int shown = ++shareNotes_;
    shareNote->text = text;
    shareNote->object().setActive(true);
    co_await eng::waitRealSeconds(3.0);
    if (shown == shareNotes_) shareNote->object().setActive(false);  // a later press keeps its own note up
}

void homemanager::aboutus() {
    btnsound();
    // A scene without the pop-up falls back to the call that openPrivacyPage() makes.
    if (!Aboutpop) {
        ShareIntent::aboutUs();
        return;
    }
    openPopUp(Aboutpop, true);
}

void homemanager::onCloseAbout() {
    btnsound();
    closePopUp(Aboutpop, true);
}

void homemanager::openPrivacyPage() {
    btnsound();
    ShareIntent::aboutUs();
}

}  // namespace game
