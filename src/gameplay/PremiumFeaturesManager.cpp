#include "gameplay/PremiumFeaturesManager.h"

#include "engine/core/Engine.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/StoredRecords.h"

namespace game {

void PremiumFeaturesManager::onCreate() {
    if (eng::SettingsStore* store = engine().store()) {
        initialiseSwitch(*store, keys::musicTap, GlobalValue::isMusic);
        initialiseSwitch(*store, keys::soundTap, GlobalValue::isSound);
    }
    if (Instance && Instance.get() != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(object());
}

}  // namespace game
