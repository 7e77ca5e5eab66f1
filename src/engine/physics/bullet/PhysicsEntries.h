#pragma once
// The Bullet side of each registered collider and rigid body; internal to the physics folder.
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class RigidBody;
class SceneObject;
struct BodyEntry;

/// What a Bullet collision object's user index says its user pointer is.
enum EntryKind : int { kColliderEntry = 1, kBodyEntry = 2 };

struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;  // new at every registration, so a re-enabled collider enters afresh
    BodyEntry* owner = nullptr;
    bool placed = false;                    // owner decided and the shape handed to Bullet
    std::vector<const SceneObject*> chain;  // the object's parents when placed, nearest first

    // What the Bullet side was built from.
    ColliderShape builtShape;
    glm::vec3 builtScale{1.0f};
    bool builtTrigger = false;
    int builtLayer = 0;
    std::uint64_t stamp = 0;  // Transform::changeStamp at the last pose update
    bool stampValid = false;
    std::uint64_t relativeStamp = 0;  // a part's stamp minus its body's when the compound was built

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers stand alone
    bool inWorld = false;

    /// A solid collider of a body lives in that body's compound shape.
    bool isPart() const { return owner && !builtTrigger; }
};

struct BodyEntry {
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // null when the body has no part or a single centred one
    std::vector<ColliderEntry*> parts;          // compound children, index for index
    std::uint32_t layerBits = 0;                // layers of the parts
    bool dirty = true;                          // compound, mass or flags to be rebuilt
    bool inWorld = false;

    // As applied to Bullet.
    bool kinematic = false;
    float mass = 1.0f;
    bool gravity = true;
    std::uint32_t constraints = 0;
    std::uint64_t stamp = 0;  // Transform::changeStamp after our last read or write of the pose
    glm::vec3 builtScale{1.0f};

    // The inverse of the parent's world matrix the step last wrote a pose through, and the parent's
    // state then: a body under a still parent (the halves of a cut) reuses it step after step.
    const Transform* inverseOf = nullptr;
    std::uint64_t inverseStamp = 0;
    std::uint64_t inverseHierarchy = 0;
    glm::mat4 inverse{1.0f};

    // The rotation and lossy scale a sync just read from this body's own transform for a trigger
    // on it, valid in that sync (BulletWorld's count) while the transform's stamp is as then.
    struct Seen {
        std::uint64_t sync = 0;
        std::uint64_t stamp = 0;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    Seen seen;

    bool dynamic() const { return !kinematic; }
};

/// What the pair filter and the queries need to know of one Bullet collision object.
struct EntrySide {
    BodyEntry* body = nullptr;  // the body it moves with; null when static
    bool trigger = false;
    std::uint32_t layers = 0;
    bool empty = false;  // a body without solid colliders meets nothing itself
};

/// The bit of a layer (0..31) in a layer mask.
std::uint32_t layerBit(int layer);
/// Bullet's per-axis factors for a rigid body's kFreeze* bits: 0 on a frozen axis, else 1.
btVector3 linearFactor(std::uint32_t constraints);
btVector3 angularFactor(std::uint32_t constraints);
EntrySide sideOf(const btCollisionObject* object);
/// The collider behind a collision object (for a body, its compound child `part`); may be null.
ColliderEntry* colliderAt(const btCollisionObject* object, int part);

}  // namespace eng
