/*
 * Builds clips in two forms, with samples or with only a frame count, through one format check.
 * Releasing turns the first form into the second in place, so every holder of the shared clip sees
 * the change.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace eng {

namespace {
// A clip without samples yet, its format checked.
std::shared_ptr<AudioClip> emptyClip(std::string name, int channels, int sampleRate) {
    // Zero channels must be refused here, since makeAudioClip divides by the count afterwards.
    if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip '" + name + "': 1 or 2 channels");
    if (sampleRate <= 0) throw std::invalid_argument("audio clip '" + name + "': sample rate must be positive");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->sampleRate = sampleRate;
    return clip;
}
}  // namespace

AudioClipPtr makeAudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples) {
    auto clip = emptyClip(std::move(name), channels, sampleRate);
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip '" + clip->name + "': samples are not whole frames");
    clip->samples = std::move(samples);
    return clip;
}

void releaseSamples(const AudioClipPtr& clip) {
    if (!clip || clip->samples.empty()) return;
    // Every clip is made as a mutable AudioClip (makeAudioClip); shared ones are handed out const.
    auto& c = const_cast<AudioClip&>(*clip);
    // Must precede the swap, because frames() counts the samples: 48000 stereo samples are kept as
    // 24000 frames.
    c.lengthOnlyFrames = c.frames();
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<float>().swap(c.samples);
}

AudioClipPtr makeLengthOnlyClip(std::string name, int channels, int sampleRate, std::size_t frames) {
    auto clip = emptyClip(std::move(name), channels, sampleRate);
    clip->lengthOnlyFrames = frames;
    return clip;
}

}  // namespace eng
