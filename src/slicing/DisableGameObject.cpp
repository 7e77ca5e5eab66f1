/*
 * Each activation starts a countdown to switching the object off; a deactivation cancels it, so
 * the next activation gets its full delay again.
 */
#include "slicing/DisableGameObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "gameplay/SceneLookup.h"

namespace game {

void DisableGameObject::onCreate() {
    aSource = object().get<eng::AudioSource>();
    armActivationSound(aSource);
}

void DisableGameObject::DisableObj() { object().setActive(false); }

void DisableGameObject::onEnable() {
    invoke("DisableObj", delay, [this] { DisableObj(); });
}

void DisableGameObject::onDisable() { cancelInvoke(); }

}  // namespace game
