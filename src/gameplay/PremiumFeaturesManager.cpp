#include "gameplay/PremiumFeaturesManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"

namespace game {

void PremiumFeaturesManager::applyVolumes() {
    eng::AudioSystem* audio = eng::AudioSystem::current();
    if (!audio) return;
    const eng::SettingsStore* store = eng::Engine::current().store();
    audio->effectsVolume = storedVolume(store, keys::soundVolume);
    audio->musicVolume = storedVolume(store, keys::musicVolume);
}

void PremiumFeaturesManager::onCreate() {
    eng::SettingsStore* store = engine().store();
    if (store) {
        initialiseSwitch(*store, keys::musicTap, session(engine()).music);
        initialiseSwitch(*store, keys::soundTap, session(engine()).sound);
    }
    applyVolumes();
    if (Instance && Instance.get() != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(object());
    // Once per run, so F11 stays the player's for the session; the window follows the screen flag.
    if (store && store->getInt(keys::fullscreen, 0) != 0) engine().screen().fullscreen = true;
}

}  // namespace game
