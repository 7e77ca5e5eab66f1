#pragma once
#include "engine/core/Component.h"

namespace eng {
class AudioSource;
}

namespace game {

/// Switches its object off `delay` seconds after each activation.
class DisableGameObject : public eng::Component {
public:
    float delay = 1.0f;  ///< game seconds
    eng::AudioSource* aSource = nullptr;

    void DisableObj();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
