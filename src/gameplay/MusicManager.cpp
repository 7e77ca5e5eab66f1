/*
 * Reads the sound switch once at start; flipping it later does not change this source from here.
 */
#include "gameplay/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "gameplay/GlobalValue.h"

namespace game {

void MusicManager::onStart() {
    aSource = object().get<eng::AudioSource>();
    if (!aSource) return;
    if (GlobalValue::isSound)
        aSource->play();
    else
        aSource->mute = true;
}

}  // namespace game
