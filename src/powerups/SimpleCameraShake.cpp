/*
 * Shakes the camera by adding random x and y steps each frame, then puts it back where it stood in
 * onStart.
 */
#include "powerups/SimpleCameraShake.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "gameplay/StoredRecords.h"

namespace game {

void SimpleCameraShake::onStart() {
    shakeCam = &transform();
    startPos = shakeCam->position();
}

void SimpleCameraShake::StartShake() {
    if (reduceMotion()) return;
    // Cuts off a running shake before it has restored the camera. That is harmless because
    // startPos was taken in onStart, not at the start of the shake.
    stopAllRoutines();
    startRoutine(Shake());
}

eng::Routine SimpleCameraShake::Shake() {
    if (!shakeCam) shakeCam = &transform();
    float elapsedTime = 0.0f;
    eng::Random& random = engine().random();
    for (;;) {
        if (elapsedTime >= shakeDuration) {
            shakeCam->setPosition(startPos);
            co_return;
        }
        elapsedTime += engine().time().deltaTime();
        const float percentComplete = elapsedTime / shakeDuration;
        // Full strength for the first three quarters, then a straight fade: 0.8 at 80% of the
        // time, 0.4 at 90% and 0 at the end.
        const float damper = 1.0f - std::clamp(4.0f * percentComplete - 3.0f, 0.0f, 1.0f);
        const float x = (2.0f * random.value() - 1.0f) * shakeMagnitude * damper;
        const float y = (2.0f * random.value() - 1.0f) * shakeMagnitude * damper;
        // Steps add to the current position, so the camera wanders, and only the reset to startPos
        // above brings it back.
        shakeCam->setPosition(shakeCam->position() + glm::vec3(x, y, 0.0f));
        co_await eng::nextFrame();
    }
}

}  // namespace game
