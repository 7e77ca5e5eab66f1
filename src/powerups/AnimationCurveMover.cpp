/*
 * Slides an object to its resting place from an offset along its own axes. onStart stores the
 * goal, shifts the object away and starts the delay; onUpdate waits for Delay to raise
 * isReadyAfterDelay, then blends towards the goal while step climbs to 1. At 1 the component
 * either removes itself or shifts the object away for another pass.
 */
#include "powerups/AnimationCurveMover.h"

#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/SceneLookup.h"

namespace game {

namespace {
std::string text(glm::vec3 v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}
}  // namespace

void AnimationCurveMover::moveBySlideDistance() {
    _transform->setPosition(_transform->position() + _transform->rotation() * slideFromDistance);
}

void AnimationCurveMover::onStart() {
    aSource = object().get<eng::AudioSource>();
    armActivationSound(aSource, true);
    _transform = &transform();
    // Read before the shift below, or the shifted place would become the goal.
    objStartPosition = _transform->position();
    if (quickSlideOnEnable) moveBySlideDistance();
    invoke("Delay", moveDelayTime, [this] { Delay(); });
    if (showDebugInfo) {
        eng::logDebug("Start Position " + text(objStartPosition));
        eng::logDebug("Slide From Position " + text(slideFromDistance));
        invokeRepeating("GetDebugInfo", 0.1f, 0.25f, [this] { GetDebugInfo(); });
    }
}

void AnimationCurveMover::onUpdate() {
    if (!isReadyAfterDelay) return;
    // Blends from the current position, not from where the pass began, so the gap shrinks
    // cumulatively: with the linear curve, a frame at step 0.5 turns a gap of 200 into 100.
    _transform->setPosition(glm::mix(_transform->position(), objStartPosition, aCurve.evaluate(step)));
    step += moveSpeed * engine().time().deltaTime();
    if (step < 1.0f) return;
    if (destroyAfterMove) {
        if (showDebugInfo) eng::logDebug("Destroying/Removing Script Component");
        // This component may be gone after the call, so return without touching a member.
        object().removeComponent(*this);
        return;
    }
    step = 0.0f;
    moveBySlideDistance();
}

void AnimationCurveMover::GetDebugInfo() {
    if (showDebugInfo) {
        std::ostringstream s;
        s << "Current Step Progress " << step << " ObjPosition " << text(_transform->position());
        eng::logDebug(s.str());
    }
}

}  // namespace game
