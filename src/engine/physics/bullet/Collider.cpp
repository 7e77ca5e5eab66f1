/*
 * Enters a collider into the Bullet world on enable and takes it out on disable or destruction,
 * both removals only while bullet_ is set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletWorld.h"

namespace eng {

Collider::~Collider() {
    if (bullet_) bullet_->remove(*this);
}

void Collider::onEnable() {
    if (auto* physics = engine().module<PhysicsWorld>()) physics->bullet().add(*this);
}

void Collider::onDisable() {
    if (bullet_) bullet_->remove(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs, so the nearest active body wins; a disabled
    // body is passed over and the search goes on.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* body = o->get<RigidBody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

int Collider::layer() const { return object().layer; }

}  // namespace eng
