#include "slicing/DisableGameObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "gameplay/GlobalValue.h"

namespace game {

void DisableGameObject::onCreate() {
    aSource = object().get<eng::AudioSource>();
    if (!aSource) return;
    if (GlobalValue::isSound) {
        aSource->playOnAwake = true;
        aSource->play();
    } else {
        aSource->playOnAwake = false;
    }
}

void DisableGameObject::DisableObj() { object().setActive(false); }

void DisableGameObject::onEnable() { invoke("DisableObj", delay, [this] { DisableObj(); }); }

void DisableGameObject::onDisable() { cancelInvoke(); }

}  // namespace game
