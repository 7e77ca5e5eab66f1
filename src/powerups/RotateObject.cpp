/*
 * Turns an object by a small rotation each frame, through its transform or, for a body that
 * physics moves, through the rigid body.
 */
#include "powerups/RotateObject.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"

namespace game {

void RotateObject::onEnable() {
    thisRB = object().getInChildren<eng::RigidBody>() ? object().get<eng::RigidBody>() : nullptr;
    thisTransform = &transform();
}

void RotateObject::onUpdate() {
    const glm::vec3 step = rotation * engine().time().deltaTime();
    const glm::quat delta = eng::eulerDegrees(step);
    if (!thisRB || thisRB->isKinematic) {
        // The order of the product picks the axes: delta on the left turns about the world's, on
        // the right about the object's own.
        if (space == Space::World)
            thisTransform->setRotation(delta * thisTransform->rotation());
        else
            thisTransform->setRotation(thisTransform->rotation() * delta);
        return;
    }
    // A body that is not kinematic is turned through physics instead of its transform, with delta
    // on the right and so about its own axes.
    thisRB->moveRotation(thisRB->rotation() * delta);
}

}  // namespace game
