#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Module.h"

namespace eng {

class AudioSource;

/// One sound the audio system started, as tests and the run report read it.
struct PlayedSound {
    std::string clip;
    float volume = 1.0f;  ///< level asked for, 0..1, before mute
    float pitch = 1.0f;
    bool muted = false;
    bool loop = false;
    bool spatial = false;
    glm::vec3 position{0.0f};  ///< world units, where the sound was placed (its object for a source)
    double gameTime = 0.0;     ///< game seconds at the start
    double realTime = 0.0;     ///< real seconds at the start

    /// What reaches the mixer before distance: 0 when muted.
    float audibleVolume() const { return muted ? 0.0f : volume; }
};

/// The settings of a sounding voice; a source refreshes them every frame.
struct VoiceSettings {
    float volume = 1.0f;  ///< 0..1
    float pitch = 1.0f;   ///< playback speed; also scales the length
    bool mute = false;
    bool loop = false;
    bool spatial = false;      ///< placed at `position` (else heard as is, at the listener)
    glm::vec3 position{0.0f};  ///< world units
};

/// A voice as it is now.
struct VoiceState {
    std::uint32_t id = 0;
    std::string clip;
    VoiceSettings settings;
    bool paused = false;
    double clipSeconds = 0.0;  ///< how far into the clip, at pitch
};

/// The sound back end: a module that keeps track of every voice in engine real time (so whether a
/// sound is still playing is the same with a device, without one and in headless runs), records
/// every sound started, places the listener at the main camera and hands the actual playback to
/// a device (OpenAL) or to nothing.
///
/// Voices play in real time: a game paused through the time scale still hears its sounds out,
/// as players expect; the game pauses a source itself where it wants silence.
class AudioSystem : public Module {
public:
    using VoiceId = std::uint32_t;  ///< 0 is no voice

    // Distance attenuation (inverse distance, clamped): full level within referenceDistance of the
    // listener, and 1 / (1 + rolloff * (d - ref) / ref) beyond. With the listener at z = -80 the
    // swipe (z -75) and throw (z -80) sounds play at full level; the play plane (z = 0, 80 away)
    // at about two thirds.
    float referenceDistance = 40.0f;  ///< world units
    float rolloffFactor = 0.5f;
    float maxDistance = 1000.0f;  ///< world units; no further fall-off beyond
    /// The player's levels, 0..1: music sources and everything else (effects, one-shots at a point).
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    /// Detailed records kept; later sounds are still counted by clip name.
    std::size_t recordLimit = 100000;

    ~AudioSystem() override;

    void attached(Engine& engine) override { engine_ = &engine; }

    /// The audio system of the current engine, or null: a static access point (see Engine::current()).
    static AudioSystem* current();
    /// Plays a clip once at a world point (not tied to any object) through the current engine's
    /// audio system; nothing when there is none or the clip is null. volume 0..1.
    static void playClipAtPoint(const AudioClipPtr& clip, glm::vec3 worldPosition, float volume = 1.0f);

    /// Starts a voice of the clip from its start with fixed settings, tied to no source (it ends
    /// with the scene); 0 for a null clip.
    VoiceId play(const AudioClipPtr& clip, const VoiceSettings& settings);
    void stop(VoiceId id);
    void setPaused(VoiceId id, bool paused);
    /// Sounding now: started, not paused, and not past its end (looping voices never end).
    bool isPlaying(VoiceId id) const;
    /// Paused, and would go on when unpaused.
    bool isPaused(VoiceId id) const;
    /// Every live voice (playing or paused).
    std::vector<VoiceState> voices() const;

    /// Every sound started, in order (up to recordLimit).
    const std::vector<PlayedSound>& played() const { return played_; }
    /// How many times a clip was started since the last clearPlayed().
    std::int64_t playedCount(std::string_view clip) const;
    /// Starts per clip name.
    const std::map<std::string, std::int64_t, std::less<>>& playedCounts() const { return counts_; }
    void clearPlayed();

    /// Where the listener was put last (the main camera), world units.
    glm::vec3 listenerPosition() const { return listenerPos_; }
    /// Level factor of a spatial sound at this distance from the listener (world units).
    float distanceGain(float distance) const;

    /// Name of the sound device, empty when the game runs silent.
    virtual std::string deviceName() const = 0;
    /// Puts these clips on the device now, during loading. Afterwards the device never reads their
    /// samples again (a silent one never does), so they may be released (releaseSamples()).
    virtual void preload(const std::vector<AudioClipPtr>& /*clips*/) {}

    /// Moves the listener to the main camera, retires finished voices, takes each source's
    /// current settings (volume, pitch, mute, loop, position) and passes them on.
    void lateUpdate() override;
    /// Voices of no source (one-shots at a point) belong to the scene: they stop with it.
    void sceneUnloaded() override;

protected:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        const AudioSource* owner = nullptr;  // settings follow this source, if any
        float volumeScale = 1.0f;            // of the owner's volume (one-shots)
        bool ownerLoops = false;             // the owner's main voice follows its loop flag
        VoiceSettings settings;
        bool paused = false;
        double clipSeconds = 0.0;  // clip time played so far
        double accountedAt = 0.0;  // real seconds when clipSeconds was last brought up to date
    };

    // The device's side; the system has already updated its own book-keeping.
    virtual void deviceStart(const Voice& voice) = 0;
    /// Settings or the paused flag may have changed.
    virtual void deviceUpdate(const Voice& voice) = 0;
    virtual void deviceStop(VoiceId id) = 0;
    /// World position and unit axes of the listener.
    virtual void deviceListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) = 0;

    /// Stops every voice (the device's too); back ends call it before they close.
    void stopAll();

private:
    friend class AudioSource;
    /// A voice whose settings follow the source each frame.
    VoiceId playFor(const AudioSource& owner, const AudioClipPtr& clip, float volumeScale, bool mainVoice);
    VoiceId start(Voice v);
    void refresh(Voice& v);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    /// Real seconds of the engine; 0 before the system is attached.
    double now() const;
    static float safePitch(float pitch);
    /// clipSeconds as of `at` real seconds (without changing the voice).
    static double clipSecondsAt(const Voice& v, double at);
    static void account(Voice& v, double at);
    static bool finished(const Voice& v, double at);
    void record(const Voice& v);

    Engine* engine_ = nullptr;
    std::vector<Voice> voices_;
    std::vector<VoiceId> finishedScratch_;  // lateUpdate's list, kept so a frame takes nothing from the heap
    VoiceId nextId_ = 1;
    std::vector<PlayedSound> played_;
    std::map<std::string, std::int64_t, std::less<>> counts_;
    glm::vec3 listenerPos_{0.0f};
};

/// The real device (OpenAL Soft); without a sound card one log line, then a silent system that
/// still records and times what plays.
std::unique_ptr<AudioSystem> makeAudioDevice();
/// No device at all, for headless runs and tests.
std::unique_ptr<AudioSystem> makeNullAudio();

}  // namespace eng
