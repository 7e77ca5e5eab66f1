#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// An oriented box around the centre.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  ///< edge lengths, local units

    ColliderShape shape() const override;
};

}  // namespace eng
