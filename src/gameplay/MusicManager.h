#pragma once
#include "engine/core/Component.h"

namespace eng {
class AudioSource;
}

namespace game {

/// Starts its object's sound when sound is on, mutes it otherwise.
class MusicManager : public eng::Component {
public:
    eng::AudioSource* aSource = nullptr;

protected:
    void onStart() override;
};

}  // namespace game
