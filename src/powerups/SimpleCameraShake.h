#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// A short camera shake after a bomb; the camera returns to where it started.
class SimpleCameraShake : public eng::Component {
public:
    float shakeDuration = 0.5f;   ///< game seconds
    float shakeMagnitude = 0.1f;  ///< world units per frame and axis
    eng::Transform* shakeCam = nullptr;
    glm::vec3 startPos{0.0f};

    void StartShake();

protected:
    void onStart() override;

private:
    eng::Routine Shake();
};

}  // namespace game
