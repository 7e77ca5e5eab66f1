#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Module.h"
#include "engine/render/Camera.h"

namespace eng {

class BulletWorld;
class Collider;

/// The nearest collider a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};   ///< world units
    glm::vec3 normal{0.0f};  ///< unit length, facing the ray
    float distance = 0.0f;   ///< world units from the ray's origin
};

/// A collider met by a swept query, and how far along the sweep it was first touched.
struct SweepHit {
    Collider* collider = nullptr;
    float fraction = 0.0f;  ///< 0 at the start of the sweep, 1 at its end
};

/// Rigid-body physics on Bullet, as an engine module. Each physicsStep is exactly one Bullet step
/// of that length (no sub-steps), so the same inputs give the same poses. After the step, dynamic
/// bodies' poses are written to their Transforms, then trigger-enter contacts of the step are
/// delivered: a pair that began touching (real contact of the shapes, not bounding boxes), where
/// at least one collider is a trigger and at least one moves with a rigid body, is reported once
/// to the objects of both colliders and to the objects of their rigid bodies.
/// Queries see every change made to Transforms and colliders up to the moment they are asked.
class PhysicsWorld : public Module {
public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The running engine's physics module, or null: a static access point (see Engine::current()).
    static PhysicsWorld* current();

    /// Units/s²; default (0, -9.81, 0). Kept across scene loads.
    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);

    /// Whether colliders on layers a and b meet (contacts and trigger events; queries ignore it); default yes.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    /// The nearest collider on the ray within maxDistance world units whose layer is in layerMask.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true);
    /// Every collider touching the sphere (world units), each once, in the order they joined the world.
    std::vector<Collider*> overlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                         bool hitTriggers = true);

    /// Every collider that a capsule standing along z (radius and half its length along z, world
    /// units; the caps included) meets while it moves in a straight line from `from` to `to`: each
    /// once, in the order the capsule reaches them, those it starts in first (fraction 0).
    std::vector<SweepHit> sweepCapsuleZ(glm::vec3 from, glm::vec3 to, float radius, float halfDepth,
                                        std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// The same into `out` (cleared first), for a caller that sweeps every frame.
    void sweepCapsuleZ(glm::vec3 from, glm::vec3 to, float radius, float halfDepth, std::uint32_t layerMask,
                       bool hitTriggers, std::vector<SweepHit>& out);

    /// Bullet collision objects in the world (bodies and colliders of their own); for tests.
    int collisionObjectCount();
    /// For tests: syncs the plain way, every entry in full before every query and push, which
    /// the quicker sync must match bit for bit.
    void setReferenceSync(bool on);
    /// For tests: steps as Bullet's own step does, without leaving out the predicted poses no box
    /// reads or the look-ahead for fast bodies none asks for; the quicker step must match it bit for bit.
    void setPlainStep(bool on);
    /// For tests: a hash of every Bullet object's kind (static, moving, trigger), pose and box as they stand.
    std::uint64_t bulletPoseDigest() const;

    void physicsStep(float seconds) override;
    /// A fresh Bullet world for the next scene; objects kept across the load join it again.
    void sceneUnloaded() override;

private:
    friend class Collider;
    friend class RigidBody;
    BulletWorld& bullet() { return *bullet_; }

    std::unique_ptr<BulletWorld> bullet_;
};

}  // namespace eng
