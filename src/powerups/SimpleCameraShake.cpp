/*
 * Shakes the camera's eye by a random walk that fades out and ends at zero offset. StartShake
 * replaces a running shake with a fresh one, unless reduced motion is on.
 */
#include "powerups/SimpleCameraShake.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "gameplay/StoredRecords.h"

namespace game {

void SimpleCameraShake::onStart() { shakeCam = object().get<eng::Camera>(); }

void SimpleCameraShake::StartShake() {
    if (reduceMotion()) return;
    // Two shakes at once would both add to eyeOffset, and the first to finish would zero it under
    // the other.
    stopAllRoutines();
    startRoutine(Shake());
}

eng::Routine SimpleCameraShake::Shake() {
    if (!shakeCam) shakeCam = object().get<eng::Camera>();
    if (!shakeCam) co_return;
    float elapsedTime = 0.0f;
    eng::Random& random = engine().looks();
    for (;;) {
        // Tested before the division below, so a duration of 0 ends at once.
        if (elapsedTime >= shakeDuration) {
            shakeCam->eyeOffset = glm::vec3(0.0f);
            co_return;
        }
        elapsedTime += engine().time().deltaTime();
        const float percentComplete = elapsedTime / shakeDuration;
        // Full strength for the first three quarters, then a straight fall to 0: at 87.5 % it is 1
        // - (3.5 - 3) = 0.5.
        const float damper = 1.0f - std::clamp(4.0f * percentComplete - 3.0f, 0.0f, 1.0f);
        const float x = (2.0f * random.value() - 1.0f) * shakeMagnitude * damper;
        const float y = (2.0f * random.value() - 1.0f) * shakeMagnitude * damper;
        shakeCam->eyeOffset += glm::vec3(x, y, 0.0f);
        co_await eng::nextFrame();
    }
}

}  // namespace game
