#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class BulletWorld;
class RigidBody;
struct ColliderEntry;

/// A collider's geometry before scaling, in its object's local space (world units at scale 1).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  ///< box edge lengths
    float radius = 0.5f;   ///< sphere and capsule
    float height = 2.0f;   ///< capsule, end to end including the caps
    int axis = 1;          ///< capsule direction: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

/// Base of the box, sphere and capsule colliders. A collider moves with the nearest active rigid
/// body on its object or above it (all such colliders form that body's one compound shape);
/// without one it is static. It takes part in physics while it and its object are active and
/// enabled, and is scaled by its object's lossy scale. Its layer is its object's layer (0..31).
class Collider : public Component {
public:
    /// Reports trigger-enter contacts instead of colliding.
    bool isTrigger = false;
    /// Local position of the shape's centre in the object's space.
    glm::vec3 center{0.0f};

    ~Collider() override;

    /// The rigid body this collider moves with, or null when it is static.
    RigidBody* attachedRigidbody() const;
    /// The object's physics layer, 0..31.
    int layer() const;
    /// The unscaled geometry.
    virtual ColliderShape shape() const = 0;

protected:
    void onEnable() final;
    void onDisable() final;

private:
    friend class BulletWorld;
    BulletWorld* bullet_ = nullptr;
    ColliderEntry* entry_ = nullptr;
};

}  // namespace eng
