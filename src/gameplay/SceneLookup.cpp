/*
 * Applies the session's sound switch to one source: on, it plays now and on awake; off,
 * muteWhenOff chooses between muting it and only clearing playOnAwake.
 */
#include "gameplay/SceneLookup.h"

#include "engine/audio/AudioSource.h"
#include "gameplay/Session.h"

namespace game {

void armActivationSound(eng::AudioSource* source, bool muteWhenOff) {
    if (!source) return;
    if (session(source->engine()).sound) {
        source->playOnAwake = true;
        source->play();
    } else if (muteWhenOff) {
        source->mute = true;
    } else {
        source->playOnAwake = false;
    }
}

}  // namespace game
