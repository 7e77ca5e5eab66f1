#include "engine/physics/RigidBody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/BulletWorld.h"

namespace eng {

// Room for a step's pushes, taken when the copy is made (pooled copies at a scene's load), so a
// push in play allocates nothing.
RigidBody::RigidBody() { pendingForces_.reserve(4); }

RigidBody::~RigidBody() {
    if (bullet_) bullet_->remove(*this);
}

void RigidBody::onEnable() {
    if (auto* physics = engine().module<PhysicsWorld>()) physics->bullet().add(*this);
}

void RigidBody::onDisable() {
    if (bullet_) bullet_->remove(*this);
}

void RigidBody::onRecycle() {
    // Out of the world now, so these are what the next life starts with: at rest, as built.
    velocity_ = glm::vec3(0.0f);
    angularVelocity_ = glm::vec3(0.0f);
}

glm::vec3 RigidBody::velocity() const { return entry_ ? toGlm(entry_->rb->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(glm::vec3 v) {
    if (!entry_) {
        velocity_ = v;
        return;
    }
    entry_->rb->setLinearVelocity(toBt(v) * linearFactor(constraints));
}

glm::vec3 RigidBody::angularVelocity() const { return entry_ ? toGlm(entry_->rb->getAngularVelocity()) : angularVelocity_; }

void RigidBody::setAngularVelocity(glm::vec3 w) {
    if (!entry_) {
        angularVelocity_ = w;
        return;
    }
    entry_->rb->setAngularVelocity(toBt(w) * angularFactor(constraints));
}

void RigidBody::addForce(glm::vec3 force, ForceMode mode) {
    if (!entry_) return;
    if (mode == ForceMode::Force) {
        pendingForces_.push_back({force, false});  // applied by the step, after its sync
        return;
    }
    bullet_->syncFor(*entry_);  // mass and constraints as configured now
    if (entry_->kinematic) return;
    btRigidBody& rb = *entry_->rb;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        case ForceMode::Acceleration: rb.applyCentralForce(f / rb.getInvMass()); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
    }
}

void RigidBody::addTorque(glm::vec3 torque, ForceMode mode) {
    if (!entry_) return;
    if (mode == ForceMode::Force) {
        pendingForces_.push_back({torque, true});  // applied by the step, after its sync
        return;
    }
    bullet_->syncFor(*entry_);  // inertia of the colliders as they are now
    if (entry_->kinematic) return;
    btRigidBody& rb = *entry_->rb;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        case ForceMode::Acceleration: {
            // The torque that gives this angular acceleration: world inertia times t.
            const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
            rb.applyTorque(basis * (rb.getLocalInertia() * (basis.transpose() * t)));
            break;
        }
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
    }
}

void RigidBody::movePosition(glm::vec3 p) {
    if (entry_)
        pendingPosition_ = p;
    else
        transform().setPosition(p);
}

void RigidBody::moveRotation(glm::quat r) {
    if (entry_)
        pendingRotation_ = r;
    else
        transform().setRotation(r);
}

glm::vec3 RigidBody::position() const { return transform().position(); }
void RigidBody::setPosition(glm::vec3 p) { transform().setPosition(p); }
glm::quat RigidBody::rotation() const { return transform().rotation(); }
void RigidBody::setRotation(glm::quat r) { transform().setRotation(r); }

}  // namespace eng
