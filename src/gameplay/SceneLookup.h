#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {
class AudioSource;
}

namespace game {

/// The T on the first active object with this tag, or null.
template <class T>
T* componentOnTagged(const eng::World& world, const char* tag) {
    eng::SceneObject* o = world.findWithTag(tag);
    return o ? o->get<T>() : nullptr;
}

/// The common set-up of an object's own sound: with sound on it plays now and on every later
/// activation; with sound off it stays silent for good. The switch is read once, here.
void armActivationSound(eng::AudioSource* source, bool muteWhenOff = false);

}  // namespace game
