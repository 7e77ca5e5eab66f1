/*
 * Keeps the distance to the target found at the start and closes part of the remaining gap on each
 * physics step.
 */
#include "powerups/ObjectFollow.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

void ObjectFollow::onStart() {
    lastRealTime = static_cast<float>(engine().time().realtimeSinceStartup());
    // A target assigned after the start keeps whatever offset the field already holds.
    if (target) offset = transform().position() - target->position();
}

void ObjectFollow::onFixedUpdate() {
    if (!target) return;
    float step = engine().time().deltaTime();
    // Measures real time between steps, so following goes on at normal pace while game time is
    // slowed.
    if (ignoreGameTime) {
        const float now = static_cast<float>(engine().time().realtimeSinceStartup());
        step = now - lastRealTime;
        lastRealTime = now;
    }
    // The clamp prevents overshooting after a long step: 5 × 0.02 closes a tenth of the gap, while
    // 5 × 0.3 = 1.5 is cut to 1 and lands on the goal.
    const float w = std::clamp(smoothing * step, 0.0f, 1.0f);
    transform().setPosition(glm::mix(transform().position(), target->position() + offset, w));
}

}  // namespace game
