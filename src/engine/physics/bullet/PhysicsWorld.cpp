/*
 * Fronts the Bullet world for the rest of the engine: settings and queries pass through to
 * bullet_, which this object owns and creates with gravity along negative y. A physics step runs
 * the simulation to its end first, then takes the trigger contacts it gathered and hands them to
 * the scene objects one by one.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/WorldAccess.h"
#include "engine/physics/bullet/BulletWorld.h"

namespace eng {

namespace {

/// Hands one contact to the objects of both colliders and of their bodies, each object once.
/// A handler may switch either collider off; what is left of the pair is then dropped.
void deliver(const TriggerContact& c) {
    auto live = [&] { return c.a && c.b && c.a->isActiveAndEnabled() && c.b->isActiveAndEnabled(); };
    // Must come before the targets are gathered, since reading c.a->object() needs the colliders
    // to be there still.
    if (!live()) return;
    SceneObject* targets[4] = {&c.a->object(), c.bodyA.get(), &c.b->object(), c.bodyB.get()};
    // Runs parallel to targets: both objects on A's side are told of B's collider, and the other
    // way round.
    Collider* others[4] = {c.b.get(), c.b.get(), c.a.get(), c.a.get()};
    for (int i = 0; i < 4; ++i) {
        if (!targets[i]) continue;
        bool seen = false;
        // A collider on its body's own object fills two slots with one pointer. Targets A, A, B, B
        // therefore send from slots 0 and 2 only; a static collider's null body slot was skipped
        // above.
        for (int j = 0; j < i; ++j) seen = seen || targets[j] == targets[i];
        if (seen) continue;
        // Asked again before each send, so the raw pointer in others[i] is not passed on once an
        // earlier handler has ended its collider.
        if (!live()) return;
        detail::WorldAccess::sendTriggerEnter(targets[i]->world(), *targets[i], *others[i]);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletWorld>(glm::vec3(0.0f, -9.81f, 0.0f))) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::currentOrNull();
    // Null when no engine is current as well as when the engine has no physics module, so callers
    // must check.
    return e ? e->module<PhysicsWorld>() : nullptr;
}

glm::vec3 PhysicsWorld::gravity() const { return bullet_->gravity(); }
void PhysicsWorld::setGravity(glm::vec3 g) { bullet_->setGravity(g); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) { bullet_->setLayersCollide(a, b, collide); }
bool PhysicsWorld::layersCollide(int a, int b) const { return bullet_->layersCollide(a, b); }

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
    return bullet_->raycast(ray, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                                   bool hitTriggers) {
    return bullet_->overlapSphere(center, radius, layerMask, hitTriggers);
}

std::vector<SweepHit> PhysicsWorld::sweepCapsuleZ(glm::vec3 from, glm::vec3 to, float radius, float halfDepth,
                                                  std::uint32_t layerMask, bool hitTriggers) {
    std::vector<SweepHit> out;
    bullet_->sweepCapsuleZ(from, to, radius, halfDepth, layerMask, hitTriggers, out);
    return out;
}

void PhysicsWorld::sweepCapsuleZ(glm::vec3 from, glm::vec3 to, float radius, float halfDepth, std::uint32_t layerMask,
                                 bool hitTriggers, std::vector<SweepHit>& out) {
    // Writes to the caller's vector, which can be kept from sweep to sweep; the overload above
    // makes a new one at each call.
    bullet_->sweepCapsuleZ(from, to, radius, halfDepth, layerMask, hitTriggers, out);
}

int PhysicsWorld::collisionObjectCount() {
    // Synced first, so that the count is taken from an up-to-date Bullet world rather than from
    // the last step's.
    bullet_->sync();
    return bullet_->collisionObjectCount();
}

void PhysicsWorld::setReferenceSync(bool on) { bullet_->setReferenceSync(on); }

void PhysicsWorld::setPlainStep(bool on) { bullet_->setPlainStep(on); }

std::uint64_t PhysicsWorld::bulletPoseDigest() const { return bullet_->poseDigest(); }

void PhysicsWorld::physicsStep(float seconds) {
    bullet_->step(seconds);
    // Delivered only now: Bullet is idle, so handlers may move, switch off or query anything.
    for (const TriggerContact& c : bullet_->takeTriggerEnters()) deliver(c);
}

void PhysicsWorld::sceneUnloaded() { bullet_->rebuild(); }

}  // namespace eng
