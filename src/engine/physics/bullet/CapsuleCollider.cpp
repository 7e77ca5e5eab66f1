/*
 * Describes the capsule as a plain ColliderShape, built from the current fields at each call.
 */
#include "engine/physics/CapsuleCollider.h"

namespace eng {

ColliderShape CapsuleCollider::shape() const {
    return ColliderShape{
        .kind = ColliderShape::Kind::Capsule, .center = center, .radius = radius, .height = height, .axis = direction};
}

}  // namespace eng
