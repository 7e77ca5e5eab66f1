#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A sphere around the centre; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;  ///< local units

    ColliderShape shape() const override;
};

}  // namespace eng
