/*
 * Describes the sphere as a ColliderShape; height and axis keep their defaults.
 */
#include "engine/physics/SphereCollider.h"

namespace eng {

ColliderShape SphereCollider::shape() const {
    return ColliderShape{.kind = ColliderShape::Kind::Sphere, .center = center, .radius = radius};
}

}  // namespace eng
