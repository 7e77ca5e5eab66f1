#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

/// An effect object's lifetime: releases (or keeps) its pieces, pushes them apart, plays its
/// sounds and removes itself after `delay`.
class DestroyGameObject : public eng::Component {
public:
    eng::AudioClipPtr destroySound;
    eng::AudioClipPtr destroySoundTwo;
    float delay = 2.0f;  ///< game seconds
    bool destroyChildren = true;
    float pushChildAmount = 0.0f;

protected:
    void onStart() override;
};

}  // namespace game
