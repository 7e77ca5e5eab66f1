#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"

namespace eng {

/// Sound through OpenAL Soft: one 16-bit buffer per clip, uploaded by preload() or the first time it plays; a
/// fixed pool of sources (the oldest sound gives way when all are busy); the listener at the
/// main camera. World positions are left-handed (+z forward) and are mirrored into OpenAL's
/// right-handed space so left stays left.
class OpenALAudio : public AudioSystem {
public:
    static constexpr int kMaxSources = 32;

    /// Opens the default device; null, with the reason, when there is no usable one. OpenAL's
    /// null driver (ALSOFT_DRIVERS=null) counts as none unless accepted (tests use it).
    static std::unique_ptr<OpenALAudio> open(std::string& whyNot, bool acceptNullDriver = false);
    ~OpenALAudio() override;

    std::string deviceName() const override;
    void preload(const std::vector<AudioClipPtr>& clips) override;
    /// Sources in the pool.
    int sourceCount() const;

protected:
    void deviceStart(const Voice& voice) override;
    void deviceUpdate(const Voice& voice) override;
    void deviceStop(VoiceId id) override;
    void deviceListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) override;

private:
    struct Impl;
    explicit OpenALAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
