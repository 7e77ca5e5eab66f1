#pragma once
#include "engine/audio/AudioSystem.h"

namespace eng {

/// No device: every voice is timed and recorded as with a sound card, and nothing is heard.
/// Headless runs and tests use it; a machine without a sound card falls back to it.
class NullAudio : public AudioSystem {
public:
    ~NullAudio() override;
    std::string deviceName() const override { return {}; }

protected:
    void deviceStart(const Voice&) override {}
    void deviceUpdate(const Voice&) override {}
    void deviceStop(VoiceId) override {}
    void deviceListener(glm::vec3, glm::vec3, glm::vec3) override {}
};

}  // namespace eng
