/*
 * Runs once at start: optionally detaches the children, pushes those with a rigid body outwards,
 * plays whichever sounds are set and schedules the object's own removal.
 */
#include "slicing/DestroyGameObject.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"

namespace game {

void DestroyGameObject::onStart() {
    // Released pieces leave the child list, so go through a copy then; kept ones in place.
    std::vector<eng::SceneObject*> released;
    if (!destroyChildren) {
        released = object().children();
        for (auto* k : released) k->setParent(nullptr, true);
    }
    const std::vector<eng::SceneObject*>& kids = destroyChildren ? object().children() : released;
    const glm::vec3 centre = transform().position();
    for (auto* k : kids) {
        auto* rb = k->get<eng::RigidBody>();
        // A zero push amount skips the random spin as well.
        if (!rb || pushChildAmount == 0.0f) continue;
        // The push grows with distance: with an amount of 3, a piece 2 units out gets a force of
        // 6.
        rb->addForce((k->transform().position() - centre) * pushChildAmount, eng::ForceMode::Force);
        rb->addTorque(engine().random().insideUnitSphere(), eng::ForceMode::Force);
    }
    if (destroySound) eng::AudioSystem::playClipAtPoint(destroySound, centre);
    if (destroySoundTwo) eng::AudioSystem::playClipAtPoint(destroySoundTwo, centre);
    world().destroy(object(), delay);
}

}  // namespace game
