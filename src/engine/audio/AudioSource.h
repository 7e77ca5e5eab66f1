#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace eng {

/// A sound emitter on a scene object. Its settings are plain fields; a playing sound follows
/// changes to them from the next frame on. It only plays while active and enabled: play() on an
/// inactive source does nothing, and deactivating its object stops it.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;  ///< 0..1
    float pitch = 1.0f;   ///< playback speed; 2 plays an octave up in half the time
    bool mute = false;    ///< silent, but plays on (and counts as playing)
    bool loop = false;
    bool playOnAwake = false;  ///< play each time the source becomes active and enabled
    bool spatial = false;      ///< placed at its object (else heard as is, like music)
    bool music = false;        ///< heard at the system's music volume (else its effects volume)

    /// Plays `clip` from its start (stopping what the source played before, one-shots aside).
    void play();
    /// Pauses everything the source plays; unPause() goes on from there.
    void pause();
    void unPause();
    /// Stops the clip and the one-shots.
    void stop();
    /// The clip or a one-shot is sounding (not paused, not finished).
    bool isPlaying() const;
    /// Plays a clip once over whatever is playing, at volume × volumeScale; play() leaves it be.
    void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

    /// How the source sounds now (the system reads this every frame).
    VoiceSettings currentSettings() const;

    ~AudioSource() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    AudioSystem* system() const;
    void forgetFinishedShots(const AudioSystem& sys);

    AudioSystem::VoiceId main_ = 0;
    std::vector<AudioSystem::VoiceId> shots_;
};

}  // namespace eng
