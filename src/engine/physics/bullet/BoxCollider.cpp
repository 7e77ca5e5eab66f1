/*
 * Packs the unscaled centre and edge lengths into a box-kind ColliderShape.
 */
#include "engine/physics/BoxCollider.h"

namespace eng {

ColliderShape BoxCollider::shape() const {
    return ColliderShape{.kind = ColliderShape::Kind::Box, .center = center, .size = size};
}

}  // namespace eng
