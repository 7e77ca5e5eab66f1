#include "slicing/DestroyGameObject.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"

namespace game {

namespace {
glm::vec3 insideUnitSphere(eng::Random& r) {
    for (;;) {
        const glm::vec3 v(r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}
}  // namespace

void DestroyGameObject::onStart() {
    const std::vector<eng::SceneObject*> kids = object().children();
    if (!destroyChildren)
        for (auto* k : kids) k->setParent(nullptr, true);
    const glm::vec3 centre = transform().position();
    for (auto* k : kids) {
        auto* rb = k->get<eng::RigidBody>();
        if (!rb || pushChildAmount == 0.0f) continue;
        rb->addForce((k->transform().position() - centre) * pushChildAmount, eng::ForceMode::Force);
        rb->addTorque(insideUnitSphere(engine().random()), eng::ForceMode::Force);
    }
    if (destroySound) eng::AudioSystem::playClipAtPoint(destroySound, centre);
    if (destroySoundTwo) eng::AudioSystem::playClipAtPoint(destroySoundTwo, centre);
    world().destroy(object(), delay);
}

}  // namespace game
