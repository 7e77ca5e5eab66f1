/*
 * Applies the sound switch to one audio source.
 */
#include "gameplay/SceneLookup.h"

#include "engine/audio/AudioSource.h"
#include "gameplay/GlobalValue.h"

namespace game {

void armActivationSound(eng::AudioSource* source, bool muteWhenOff) {
    if (!source) return;
    if (GlobalValue::isSound) {
        source->playOnAwake = true;
        source->play();
    } else if (muteWhenOff) {
        // Leaves playOnAwake as it was: the source may still start, but unheard.
        source->mute = true;
    } else {
        source->playOnAwake = false;
    }
}

}  // namespace game
