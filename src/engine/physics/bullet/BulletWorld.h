#pragma once
// The Bullet world behind PhysicsWorld: registered colliders and bodies, their sync with the
// scene, the step, trigger pairs and queries. Internal to the physics folder.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/PhysicsEntries.h"

namespace eng {

/// A pair that began touching in the last step, with the objects of the bodies they move with.
struct TriggerContact {
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<SceneObject> bodyA;
    Ref<SceneObject> bodyB;
};

class BulletWorld {
public:
    explicit BulletWorld(glm::vec3 gravity);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Registration, from the components' enable and disable hooks. Placement waits for sync().
    void add(Collider& c);
    void remove(Collider& c);
    void add(RigidBody& body);
    void remove(RigidBody& body);

    /// Brings Bullet up to date with the scene: new, moved, changed and re-parented colliders
    /// and bodies. Cheap when nothing changed.
    void sync();
    /// Applies pending moves, syncs, runs exactly one Bullet step and writes dynamic poses back.
    void step(float seconds);
    /// Pairs that began touching in the last step, ordered by registration; valid until the next call.
    const std::vector<TriggerContact>& takeTriggerEnters();
    /// Replaces the Bullet world with a fresh one; registered components join it again.
    void rebuild();

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(glm::vec3 g);
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// Some layer of a meets some layer of b.
    bool layerSetsMeet(std::uint32_t a, std::uint32_t b) const;

    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, bool hitTriggers);
    std::vector<Collider*> overlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask, bool hitTriggers);
    void sweepCapsuleZ(glm::vec3 from, glm::vec3 to, float radius, float halfDepth, std::uint32_t layerMask,
                       bool hitTriggers, std::vector<SweepHit>& out);
    int collisionObjectCount() const;

    /// Syncs the plain way, every entry checked in full and every pose made from the world
    /// matrix, before every query and push; the shortcuts must give the same world. For tests.
    void setReferenceSync(bool on) { referenceSync_ = on; }
    /// Steps as Bullet's own step does, every predicted pose and the look-ahead pass for fast
    /// bodies included (the reference sync does too); the step's shortcuts must give the same world. For tests.
    void setPlainStep(bool on) { plainStep_ = on; }
    /// Every Bullet object's kind, pose and box, bit for bit, in registration order, hashed. For tests.
    std::uint64_t poseDigest() const;
    /// Brings one body up to date for a push: the whole world only when something it may hang on
    /// (registrations, parents, its compound's colliders) changed since the last sync.
    void syncFor(BodyEntry& b);

private:
    struct Bullet;
    void createWorld();
    void requeueAll();

    void place(ColliderEntry& e, BodyEntry* owner);
    void unplace(ColliderEntry& e);
    void addObject(ColliderEntry& e);
    void removeObject(ColliderEntry& e);
    glm::quat setObjectPose(ColliderEntry& e);  // returns the rotation it gave the object
    void buildShape(ColliderEntry& e, const ColliderShape& shape, glm::vec3 scale);
    BodyEntry* findOwner(const Collider& c) const;
    bool sameChain(const ColliderEntry& e) const;

    void takeOut(BodyEntry& b);
    void breakCompound(BodyEntry& b);
    void rebuildBody(BodyEntry& b);
    void applyFactorsAndGravity(BodyEntry& b);
    void writePose(BodyEntry& b, Transform& t, glm::vec3 position, glm::quat rotation);
    void syncColliders();
    void syncBodies();
    void syncBody(BodyEntry& b);

    glm::vec3 gravity_;
    std::array<std::uint32_t, 32> layerMasks_;
    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<btSphereShape> placeholder_;             // the shape of a body without solid colliders
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // in registration order
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;  // serial pairs after the last step
    std::uint64_t nextSerial_ = 1;
    bool structureDirty_ = false;  // something registered or left since the last sync
    // Objects of bodies registered since the last sync: colliders on them or below may have
    // another owner now (all colliders when there were more than the list holds).
    std::vector<const SceneObject*> joinedBodies_;
    bool rehomeAll_ = false;
    std::uint64_t hierarchySeen_ = 0;  // Transform::hierarchyStamp at the last sync
    bool referenceSync_ = false;
    bool plainStep_ = false;
    std::uint64_t syncSerial_ = 0;   // counts syncs, so what one sync saw of a transform is not taken for another's
    bool stepUpdatesAabbs_ = false;  // syncing for a step, which updates every box itself

    // Kept so that switching things on and off (pooled fruit, the blade's hit boxes) takes nothing
    // from the heap: entries of removed colliders and bodies, and the trigger pass's lists.
    std::vector<std::unique_ptr<ColliderEntry>> spareColliders_;
    std::vector<std::unique_ptr<BodyEntry>> spareBodies_;
    struct Found {
        std::uint64_t lo, hi;
        ColliderEntry* a;
        ColliderEntry* b;
    };
    std::vector<Found> found_;
    std::vector<TriggerContact> entered_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touchingNow_;
};

}  // namespace eng
