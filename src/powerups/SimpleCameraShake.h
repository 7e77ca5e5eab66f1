#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {
class Camera;
}

namespace game {

/// A short camera shake after a bomb. It shakes only the eye of the camera on its object (the
/// picture), never the camera's pose, so what the pointer cuts stays the same with or without it;
/// it draws from the looks stream, so reduce motion changes nothing in a round.
class SimpleCameraShake : public eng::Component {
public:
    float shakeDuration = 0.5f;   ///< game seconds
    float shakeMagnitude = 0.1f;  ///< world units per frame and axis
    eng::Camera* shakeCam = nullptr;

    void StartShake();

protected:
    void onStart() override;

private:
    eng::Routine Shake();
};

}  // namespace game
