/*
 * Times voices by arithmetic on the engine's real clock instead of asking the device, and passes
 * each change on through the virtual device hooks. Both play() and playFor() build a Voice and
 * hand it to start(), which numbers, records and starts it; lateUpdate() then places the listener,
 * rereads owners' settings and retires what has ended. A voice's position is the total at
 * accountedAt plus the time since, so account() has to run before its pitch or paused flag
 * changes.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace eng {

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->module<AudioSystem>() : nullptr;
}

void AudioSystem::playClipAtPoint(const AudioClipPtr& clip, glm::vec3 worldPosition, float volume) {
    AudioSystem* sys = current();
    if (!sys || !clip) return;
    VoiceSettings s;
    s.volume = volume;
    s.spatial = true;
    s.position = worldPosition;
    sys->play(clip, s);
}

double AudioSystem::now() const { return engine_ ? engine_->time().realtimeSinceStartup() : 0.0; }

// A pitch of 0 or below would freeze a voice forever; devices also want it positive.
float AudioSystem::safePitch(float pitch) { return std::max(pitch, 0.01f); }

// With clipSeconds 1.0, accountedAt 10, at 12 and pitch 1.5 the position is 1.0 + 2 × 1.5 = 4.0; a
// looping clip of 3 s wraps that to 1.0.
double AudioSystem::clipSecondsAt(const Voice& v, double at) {
    if (v.paused) return v.clipSeconds;
    double pos = v.clipSeconds + (at - v.accountedAt) * safePitch(v.settings.pitch);
    const double len = v.clip->length();
    if (v.settings.loop && len > 0.0) pos = std::fmod(pos, len);
    return pos;
}

void AudioSystem::account(Voice& v, double at) {
    v.clipSeconds = clipSecondsAt(v, at);
    v.accountedAt = at;
}

bool AudioSystem::finished(const Voice& v, double at) {
    const double len = v.clip->length();
    // A looping clip of zero length falls through and counts as finished, or its voice would stay
    // forever.
    if (v.settings.loop && len > 0.0) return false;
    return clipSecondsAt(v, at) >= len;
}

AudioSystem::Voice* AudioSystem::find(VoiceId id) {
    if (id == 0) return nullptr;
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId id) const { return const_cast<AudioSystem*>(this)->find(id); }

AudioSystem::VoiceId AudioSystem::play(const AudioClipPtr& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    Voice v;
    v.clip = clip;
    v.settings = settings;
    // Applied once: a voice without an owner is not refreshed, so later changes to effectsVolume
    // do not reach it.
    v.settings.volume *= effectsVolume;
    return start(std::move(v));
}

AudioSystem::VoiceId AudioSystem::playFor(const AudioSource& owner, const AudioClipPtr& clip, float volumeScale,
                                          bool mainVoice) {
    if (!clip) return 0;
    Voice v;
    v.clip = clip;
    v.owner = &owner;
    v.volumeScale = volumeScale;
    v.ownerLoops = mainVoice;
    // Must come before start(), which records the settings and gives them to the device.
    refresh(v);
    return start(std::move(v));
}

AudioSystem::VoiceId AudioSystem::start(Voice v) {
    v.id = nextId_++;
    v.accountedAt = now();
    voices_.push_back(std::move(v));
    const Voice& placed = voices_.back();
    record(placed);
    deviceStart(placed);
    return placed.id;
}

void AudioSystem::refresh(Voice& v) {
    if (!v.owner) return;
    VoiceSettings s = v.owner->currentSettings();
    // A source at 0.8 playing a one-shot at scale 0.5 with effectsVolume 0.5 ends up at 0.2.
    s.volume *= v.volumeScale * (v.owner->music ? musicVolume : effectsVolume);
    if (!v.ownerLoops) s.loop = false;
    v.settings = s;
}

void AudioSystem::record(const Voice& v) {
    // Counted before the limit is checked, so the counts stay exact once the detailed list is
    // full.
    ++counts_[v.clip->name];
    if (played_.size() >= recordLimit) return;
    PlayedSound p;
    p.clip = v.clip->name;
    p.volume = v.settings.volume;
    p.pitch = v.settings.pitch;
    p.muted = v.settings.mute;
    p.loop = v.settings.loop;
    p.spatial = v.settings.spatial;
    p.position = v.settings.position;
    p.gameTime = engine_ ? engine_->time().time() : 0.0;
    p.realTime = now();
    played_.push_back(std::move(p));
}

void AudioSystem::stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    if (id == 0 || it == voices_.end()) return;
    voices_.erase(it);
    deviceStop(id);
}

void AudioSystem::stopAll() {
    std::vector<Voice> gone;
    gone.swap(voices_);
    for (auto& v : gone) deviceStop(v.id);
}

void AudioSystem::setPaused(VoiceId id, bool paused) {
    Voice* v = find(id);
    if (!v || v->paused == paused) return;
    // Runs under the old flag. When pausing it adds the time played so far; when resuming it only
    // moves accountedAt to now, so the pause itself is not counted as playing time.
    account(*v, now());
    v->paused = paused;
    deviceUpdate(*v);
}

bool AudioSystem::isPlaying(VoiceId id) const {
    const Voice* v = find(id);
    return v && !v->paused && !finished(*v, now());
}

bool AudioSystem::isPaused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->paused;
}

std::vector<VoiceState> AudioSystem::voices() const {
    std::vector<VoiceState> out;
    const double t = now();
    for (const auto& v : voices_) {
        // Ended voices stay in the list until the next lateUpdate(), so they are filtered out
        // here.
        if (!v.paused && finished(v, t)) continue;
        out.push_back({v.id, v.clip->name, v.settings, v.paused, clipSecondsAt(v, t)});
    }
    return out;
}

std::int64_t AudioSystem::playedCount(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void AudioSystem::clearPlayed() {
    played_.clear();
    counts_.clear();
}

float AudioSystem::distanceGain(float distance) const {
    // The inner max keeps the clamp range valid if maxDistance is below referenceDistance. At
    // distance 80 with the defaults, the gain is 40 / (40 + 0.5 × 40), about 0.67.
    const float d = std::clamp(distance, referenceDistance, std::max(referenceDistance, maxDistance));
    return referenceDistance / (referenceDistance + rolloffFactor * (d - referenceDistance));
}

void AudioSystem::lateUpdate() {
    // Without a main camera the listener keeps its last position but faces +z.
    glm::vec3 forward(0, 0, 1), up(0, 1, 0);
    if (Camera* cam = engine_ ? Camera::main(engine_->world()) : nullptr) {
        listenerPos_ = cam->transform().position();
        forward = cam->transform().forward();
        up = cam->transform().up();
    }
    deviceListener(listenerPos_, forward, up);

    const double t = now();
    // Ids are gathered first because stop() erases from voices_, which would invalidate the loop
    // below.
    std::vector<VoiceId>& done = finishedScratch_;
    done.clear();
    for (auto& v : voices_) {
        if (v.owner) {
            account(v, t);  // time so far at the old pitch
            refresh(v);
        }
        if (finished(v, t))
            done.push_back(v.id);
        else
            deviceUpdate(v);
    }
    for (auto id : done) stop(id);
}

void AudioSystem::sceneUnloaded() {
    std::vector<VoiceId> loose;
    for (const auto& v : voices_)
        if (!v.owner) loose.push_back(v.id);
    for (auto id : loose) stop(id);
}

}  // namespace eng
