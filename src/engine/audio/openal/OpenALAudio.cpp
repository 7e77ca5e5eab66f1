/*
 * Plays the audio system's voices through OpenAL. open() takes the default device, makes a context
 * current and fills a pool of sources. After that, deviceStart finds or uploads the clip's buffer
 * and claims a slot; deviceUpdate and deviceStop find the slot again by voice id, and do nothing
 * once another voice has taken it. makeAudioDevice() turns to the null back end when open() gives
 * null.
 */
#include "engine/audio/openal/OpenALAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "engine/audio/null/NullAudio.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

/// OpenAL's world is right-handed; ours has +z forward. Mirroring z keeps +x on the right.
void toAl(glm::vec3 p, ALfloat out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = -p.z;
}

/// The driver list in ALSOFT_DRIVERS starts with the null back end: it always opens and plays
/// to nothing, which for the player is no sound card.
bool nullDriverChosen() {
    const char* env = std::getenv("ALSOFT_DRIVERS");
    if (!env) return false;
    std::stringstream list(env);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        entry.erase(0, entry.find_first_not_of(" \t"));
        entry.erase(entry.find_last_not_of(" \t") + 1);
        if (entry.empty() || entry[0] == '-') continue;  // "-name" excludes a driver
        // The first entry that is not an exclusion decides: "-alsa, null,pulse" gives true,
        // "pulse,null" gives false.
        return entry == "null";
    }
    return false;
}

/// Keeps what the sound libraries print to stderr while a device is opened: without a sound
/// card ALSA and OpenAL write a dozen lines there, and the game says it in one.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        // Without a temporary file or a duplicate descriptor saved_ stays -1 and stderr is left as
        // it was: the device can still open, only its messages are not caught.
        saved_ = file_ ? dup(STDERR_FILENO) : -1;
        if (saved_ >= 0) dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() { release(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// Restores stderr; returns the last error line OpenAL wrote, without its prefix.
    std::string release() {
        std::string last;
        // saved_ doubles as the flag for a redirect in force, so a second call, such as the
        // destructor's after open() has released, skips this and returns an empty string.
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            std::rewind(file_);
            char line[512];
            while (std::fgets(line, sizeof line, file_)) {
                std::string s(line);
                const auto at = s.find("(EE) ");
                if (at == std::string::npos) continue;
                last = s.substr(at + 5);
                while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
            }
        }
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return last;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace

struct OpenALAudio::Impl {
    struct Slot {
        ALuint source = 0;
        VoiceId voice = 0;  // 0 when free
        bool looping = false;
    };
    struct Buffer {
        AudioClipPtr clip;  // held so the address stays this clip's for the whole run
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<Slot> slots;
    std::map<const AudioClip*, Buffer> buffers;

    // Id 0 would match a free slot, so real voices need other ids. The pointer stays valid because
    // slots does not grow after open().
    Slot* slotOf(VoiceId id) {
        for (auto& s : slots)
            if (s.voice == id) return &s;
        return nullptr;
    }

    /// A free source, or the one playing the oldest one-shot, or the oldest of all.
    Slot* freeSlot() {
        Slot* oldest = nullptr;
        Slot* oldestShot = nullptr;
        for (auto& s : slots) {
            if (s.voice == 0) return &s;
            // A lower id counts as older. With one-shots 7 and 9 and loop 3 filling the pool, the
            // slot of 7 is given up; a loop goes only when every slot loops.
            if (!oldest || s.voice < oldest->voice) oldest = &s;
            if (!s.looping && (!oldestShot || s.voice < oldestShot->voice)) oldestShot = &s;
        }
        return oldestShot ? oldestShot : oldest;
    }

    ALuint bufferFor(const AudioClipPtr& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.buffer;
        // An empty clip gets no buffer and no map entry; 0 tells deviceStart to play nothing.
        if (clip->samples.empty()) return 0;
        std::vector<std::int16_t> pcm(clip->samples.size());
        // Clamped first, since a sample past full scale would not fit 16 bits: 1.5 becomes 32767,
        // -1.0 becomes -32767.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lrint(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f));
        // Clears an earlier error, so the check below speaks for this upload alone.
        alGetError();
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        alBufferData(buf, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            if (alIsBuffer(buf)) alDeleteBuffers(1, &buf);
            log("audio: could not upload clip '" + clip->name + "'");
            buf = 0;
        }
        buffers[clip.get()] = {clip, buf};  // a failed upload is not retried every time it plays
        return buf;
    }
};

std::unique_ptr<OpenALAudio> OpenALAudio::open(std::string& whyNot, bool acceptNullDriver) {
    if (!acceptNullDriver && nullDriverChosen()) {
        whyNot = "ALSOFT_DRIVERS selects the null driver";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    {
        StderrCapture capture;
        impl->device = alcOpenDevice(nullptr);
        const std::string err = capture.release();
        if (!impl->device) {
            whyNot = err.empty() ? "no playback device could be opened" : err;
            return nullptr;
        }
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    // Impl does not close the device itself, so each early return from here on must undo by hand
    // what has been opened so far.
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        if (impl->context) alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        whyNot = "the device would not give a context";
        return nullptr;
    }
    alGetError();
    for (int i = 0; i < kMaxSources; ++i) {
        ALuint src = 0;
        alGenSources(1, &src);
        // A device may offer fewer sources than kMaxSources; the first refusal ends the loop and
        // the pool keeps what it got.
        if (alGetError() != AL_NO_ERROR) break;
        impl->slots.push_back({src, 0, false});
    }
    if (impl->slots.empty()) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        whyNot = "the device has no sources";
        return nullptr;
    }
    // Gain falls as reference / (reference + rolloff * (distance - reference)): with both at 1, a
    // sound 4 away plays at a quarter. Beyond the maximum distance it fades no further.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenALAudio>(new OpenALAudio(std::move(impl)));
}

OpenALAudio::OpenALAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenALAudio::~OpenALAudio() {
    // The order matters: voices end while impl_ and the context still exist, and sources go before
    // buffers because OpenAL refuses to delete a buffer that a source still holds.
    stopAll();
    for (auto& s : impl_->slots) alDeleteSources(1, &s.source);
    for (auto& [clip, b] : impl_->buffers)
        if (b.buffer) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

std::string OpenALAudio::deviceName() const {
    const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return name && *name ? name : "OpenAL";
}

void OpenALAudio::preload(const std::vector<AudioClipPtr>& clips) {
    for (const auto& clip : clips)
        if (clip) impl_->bufferFor(clip);
}

int OpenALAudio::sourceCount() const { return static_cast<int>(impl_->slots.size()); }

namespace {

void applySettings(ALuint src, const VoiceSettings& s) {
    // Mute only zeroes the gain: the source keeps running, so unmuting picks up where the sound
    // has got to.
    alSourcef(src, AL_GAIN, s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f));
    alSourcef(src, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
    alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    ALfloat p[3] = {0.0f, 0.0f, 0.0f};
    if (s.spatial) toAl(s.position, p);
    // Not spatial: at the listener's own position, so neither distance nor panning applies.
    alSourcei(src, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(src, AL_POSITION, p);
}

}  // namespace

void OpenALAudio::deviceStart(const Voice& voice) {
    const ALuint buf = impl_->bufferFor(voice.clip);
    if (!buf) return;
    Impl::Slot* slot = impl_->freeSlot();
    // A slot taken from another voice may still be playing, and OpenAL rejects a new buffer on a
    // playing source. Writing the new id cuts the old voice off from the slot.
    alSourceStop(slot->source);
    slot->voice = voice.id;
    slot->looping = voice.settings.loop;
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buf));
    alSourcef(slot->source, AL_REFERENCE_DISTANCE, referenceDistance);
    alSourcef(slot->source, AL_ROLLOFF_FACTOR, rolloffFactor);
    alSourcef(slot->source, AL_MAX_DISTANCE, maxDistance);
    applySettings(slot->source, voice.settings);
    alSourcePlay(slot->source);
}

void OpenALAudio::deviceUpdate(const Voice& voice) {
    Impl::Slot* slot = impl_->slotOf(voice.id);
    if (!slot) return;  // it gave way to a newer sound
    slot->looping = voice.settings.loop;
    applySettings(slot->source, voice.settings);
    // The source's real state decides: alSourcePlay on a playing source would restart it, and a
    // one-shot that has run out is neither playing nor paused, so it stays ended.
    ALint state = AL_STOPPED;
    alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
    if (voice.paused && state == AL_PLAYING)
        alSourcePause(slot->source);
    else if (!voice.paused && state == AL_PAUSED)
        alSourcePlay(slot->source);
}

void OpenALAudio::deviceStop(VoiceId id) {
    Impl::Slot* slot = impl_->slotOf(id);
    if (!slot) return;
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, 0);
    slot->voice = 0;
    slot->looping = false;
}

void OpenALAudio::deviceListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    ALfloat p[3];
    toAl(position, p);
    alListenerfv(AL_POSITION, p);
    // OpenAL takes the orientation as six floats, facing direction first, then up.
    ALfloat orient[6];
    toAl(forward, orient);
    toAl(up, orient + 3);
    alListenerfv(AL_ORIENTATION, orient);
}

std::unique_ptr<AudioSystem> makeAudioDevice() {
    std::string why;
    // The null driver is not accepted here, so choosing it ends in the fallback below, as a
    // missing device does.
    if (auto al = OpenALAudio::open(why)) {
        logInfo("audio: " + al->deviceName() + ", " + std::to_string(al->sourceCount()) + " sources");
        return al;
    }
    log("audio: no sound device (" + why + "); the game runs silent");
    return makeNullAudio();
}

}  // namespace eng
