#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A sound in memory: PCM float samples in -1..1, interleaved when stereo. Clips are made once
/// and shared; back ends upload each clip the first time it plays.
struct AudioClip {
    std::string name;
    int channels = 1;                  ///< 1 or 2
    int sampleRate = 22050;            ///< frames per second
    std::vector<float> samples;        ///< empty for a clip that only knows its length
    std::size_t lengthOnlyFrames = 0;  ///< the frames of such a clip

    /// Frames (samples per channel).
    std::size_t frames() const {
        if (samples.empty()) return lengthOnlyFrames;
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    /// Seconds at pitch 1.
    float length() const { return sampleRate > 0 ? static_cast<float>(static_cast<double>(frames()) / sampleRate) : 0.0f; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A shared clip; channels must be 1 or 2 and samples a whole number of frames.
AudioClipPtr makeAudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
/// Frees the clip's samples and keeps its length, once a device holds its own copy (see
/// AudioSystem::preload); the clip then plays silence on any other device.
void releaseSamples(const AudioClipPtr& clip);
/// A clip of `frames` frames without samples: it has a length (voices end on time) but plays silence.
AudioClipPtr makeLengthOnlyClip(std::string name, int channels, int sampleRate, std::size_t frames);

}  // namespace eng
