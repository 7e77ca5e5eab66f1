/*
 * Settles the object's audio source once, at start, from the session's sound switch; later changes
 * of the switch are not followed here.
 */
#include "gameplay/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "gameplay/Session.h"

namespace game {

void MusicManager::onStart() {
    aSource = object().get<eng::AudioSource>();
    if (!aSource) return;
    if (session(engine()).sound)
        aSource->play();
    else
        aSource->mute = true;
}

}  // namespace game
