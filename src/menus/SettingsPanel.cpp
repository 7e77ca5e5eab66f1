/*
 * Handlers change a setting and then call refresh(), which reads the session, the window and the
 * store again and redraws the switches and sliders from them. The sound and music switches are
 * handed to the main menu, so without one they change nothing. The volume sliders take a shorter
 * path: they store the number and apply it, with no refresh.
 */
#include "menus/SettingsPanel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "gameplay/PremiumFeaturesManager.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StoredRecords.h"
#include "menus/MainMenu.h"

namespace game {

void SettingsPanel::onEnable() { refresh(); }

void SettingsPanel::show(Switch& s, bool on) {
    if (s.image) s.image->sprite = on ? onLook : offLook;
    if (s.label) s.label->text = on ? "ON" : "OFF";
}

void SettingsPanel::refresh() {
    const eng::SettingsStore* store = engine().store();
    show(sound, session(engine()).sound);
    show(music, session(engine()).music);
    show(fullscreen, engine().screen().fullscreen);
    // The `game::` is needed, because the Switch member of the same name hides the function here.
    show(reduceMotion, game::reduceMotion());
    // Without notifying: opening the pop-up writes nothing.
    if (soundVolume) soundVolume->setValueWithoutNotify(std::round(storedVolume(store, keys::soundVolume) * 100.0f));
    if (musicVolume) musicVolume->setValueWithoutNotify(std::round(storedVolume(store, keys::musicVolume) * 100.0f));
}

void SettingsPanel::toggleSound() {
    if (home) home->toggleSound();  // the menu's switch: its click, its stored key, its icon
    refresh();
}

void SettingsPanel::toggleMusic() {
    if (home) home->toggleMusic();
    refresh();
}

void SettingsPanel::toggleFullscreen() {
    if (home) home->playClick();
    eng::Screen& screen = engine().screen();
    // The flag flips even without a store; then the choice is just not written down.
    screen.fullscreen = !screen.fullscreen;  // the window follows at the next frame
    if (eng::SettingsStore* store = engine().store()) store->setInt(keys::fullscreen, screen.fullscreen ? 1 : 0);
    refresh();
}

void SettingsPanel::toggleReduceMotion() {
    if (home) home->playClick();
    if (eng::SettingsStore* store = engine().store()) store->setInt(keys::reduceMotion, game::reduceMotion() ? 0 : 1);
    refresh();
}

// Rounds to a whole percentage within 0..100, so 72.6 is stored as 73 and 130 as 100. The store is
// written first because applyVolumes() is given the engine and not the new percentage.
void SettingsPanel::setVolume(const char* key, float percent) {
    if (eng::SettingsStore* store = engine().store())
        store->setInt(key, static_cast<std::int32_t>(std::lround(std::clamp(percent, 0.0f, 100.0f))));
    PremiumFeaturesManager::applyVolumes(engine());
}

void SettingsPanel::setSoundVolume(float percent) { setVolume(keys::soundVolume, percent); }
void SettingsPanel::setMusicVolume(float percent) { setVolume(keys::musicVolume, percent); }

void SettingsPanel::quit() {
    // Behind the fade, like the quit of the in-game menu (which plays the click).
    if (auto* menu = SettingsAndPauseMenu::current(world()))
        menu->FaderExitApplication();
    else
        engine().requestQuit();
}

}  // namespace game
