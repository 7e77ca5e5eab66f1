#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// Follows another object smoothly, closing `smoothing` × step of the gap each physics step.
class ObjectFollow : public eng::Component {
public:
    eng::Transform* target = nullptr;
    float smoothing = 5.0f;  ///< per second
    bool ignoreGameTime = false;
    glm::vec3 offset{0.0f};
    float lastRealTime = 0.0f;

protected:
    void onStart() override;
    void onFixedUpdate() override;
};

}  // namespace game
