#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/effects/Curve.h"

namespace eng {
class AudioSource;
}

namespace game {

/// Slides its object in from an offset along its own axes, easing by a curve; repeats unless
/// told to remove itself after one slide.
class AnimationCurveMover : public eng::Component {
public:
    bool showDebugInfo = false;
    bool quickSlideOnEnable = true;
    bool destroyAfterMove = false;
    float moveSpeed = 1.0f;  ///< curve progress per game second
    eng::Curve aCurve = eng::Curve::linear(0.0f, 1.0f);
    eng::Transform* _transform = nullptr;
    glm::vec3 objStartPosition{0.0f};
    float moveDelayTime = 0.0f;
    float step = 0.0f;
    glm::vec3 slideFromDistance{-200.0f, 0.0f, 0.0f};
    bool isReadyAfterDelay = false;
    eng::AudioSource* aSource = nullptr;

    void Delay() { isReadyAfterDelay = true; }
    void GetDebugInfo();

protected:
    void onStart() override;
    void onUpdate() override;
    void onDisable() override { cancelInvoke(); }

private:
    void moveBySlideDistance();
};

}  // namespace game
