/*
 * Turns a component's fields into voices of the current AudioSystem and keeps only their ids: one
 * for the main clip and a list for one-shots. Settings are not pushed from here; the system pulls
 * them through currentSettings() when a voice starts and again in lateUpdate(). Stopping on
 * disable matters because a voice holds a plain pointer back to its source.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng {

AudioSource::~AudioSource() {
    // Normally the disabled hook has stopped everything; a source torn down another way must not
    // leave voices that read it.
    if (main_ == 0 && shots_.empty()) return;
    if (AudioSystem* sys = AudioSystem::current()) {
        sys->stop(main_);
        for (auto id : shots_) sys->stop(id);
    }
}

AudioSystem* AudioSource::system() const { return AudioSystem::current(); }

void AudioSource::play() {
    if (!isActiveAndEnabled() || !clip) return;
    AudioSystem* sys = system();
    if (!sys) return;
    // Before the first play main_ is 0, and after the clip has run out its id is stale; stop()
    // ignores both.
    sys->stop(main_);
    main_ = sys->playFor(*this, clip, 1.0f, true);
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot) return;
    AudioSystem* sys = system();
    if (!sys) return;
    // Pruned before each addition, so the list does not grow with every shot ever played.
    forgetFinishedShots(*sys);
    shots_.push_back(sys->playFor(*this, oneShot, volumeScale, false));
}

void AudioSource::pause() {
    if (AudioSystem* sys = system()) {
        sys->setPaused(main_, true);
        for (auto id : shots_) sys->setPaused(id, true);
    }
}

void AudioSource::unPause() {
    if (AudioSystem* sys = system()) {
        sys->setPaused(main_, false);
        for (auto id : shots_) sys->setPaused(id, false);
    }
}

void AudioSource::stop() {
    if (AudioSystem* sys = system()) {
        sys->stop(main_);
        for (auto id : shots_) sys->stop(id);
    }
    main_ = 0;
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioSystem* sys = system();
    if (!sys) return false;
    if (sys->isPlaying(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](auto id) { return sys->isPlaying(id); });
}

VoiceSettings AudioSource::currentSettings() const {
    VoiceSettings s;
    s.volume = volume;
    s.pitch = pitch;
    s.mute = mute;
    s.loop = loop;
    s.spatial = spatial;
    s.position = transform().position();
    return s;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::forgetFinishedShots(const AudioSystem& sys) {
    // A paused shot reports not playing, so both tests are needed; otherwise unPause() and stop()
    // would lose its id.
    std::erase_if(shots_, [&](auto id) { return !sys.isPlaying(id) && !sys.isPaused(id); });
}

}  // namespace eng
