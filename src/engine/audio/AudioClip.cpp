#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace eng {

AudioClipPtr makeAudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip '" + name + "': 1 or 2 channels");
    if (sampleRate <= 0) throw std::invalid_argument("audio clip '" + name + "': sample rate must be positive");
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip '" + name + "': samples are not whole frames");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->sampleRate = sampleRate;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace eng
