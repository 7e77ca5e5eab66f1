/*
 * Carries the stored switches, volumes and fullscreen flag into the running game when the object
 * is created. The session's settingsKeeper marks the copy that survives scene loads; another copy
 * still goes through the switches and volumes, then destroys its object.
 */
#include "gameplay/PremiumFeaturesManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"

namespace game {

void PremiumFeaturesManager::applyVolumes(eng::Engine& engine) {
    eng::AudioSystem* audio = engine.module<eng::AudioSystem>();
    if (!audio) return;
    const eng::SettingsStore* store = engine.store();
    audio->effectsVolume = storedVolume(store, keys::soundVolume);
    audio->musicVolume = storedVolume(store, keys::musicVolume);
}

void PremiumFeaturesManager::onCreate() {
    eng::SettingsStore* store = engine().store();
    if (store) {
        initialiseSwitch(*store, keys::musicTap, session(engine()).music);
        initialiseSwitch(*store, keys::soundTap, session(engine()).sound);
    }
    applyVolumes(engine());
    eng::Ref<PremiumFeaturesManager>& kept = session(engine()).settingsKeeper;
    // The return keeps a surplus copy from replacing the keeper and from reaching the fullscreen
    // step, which would otherwise override the player's choice on a scene reload.
    if (kept && kept.get() != this) {
        world().destroy(object());
        return;
    }
    kept = this;
    world().dontDestroyOnLoad(object());
    // Once per run, so F11 stays the player's for the session; the window follows the screen flag.
    if (store && store->getInt(keys::fullscreen, 0) != 0) engine().screen().fullscreen = true;
}

}  // namespace game
