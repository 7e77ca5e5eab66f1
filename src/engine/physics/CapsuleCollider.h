#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A capsule along one local axis; a height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  ///< local units
    float height = 2.0f;  ///< end to end including the caps, local units
    int direction = 1;    ///< 0 x, 1 y, 2 z

    ColliderShape shape() const override;
};

}  // namespace eng
