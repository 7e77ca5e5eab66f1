#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {
class RigidBody;
}

namespace game {

enum class Space { World, Self };

/// A constant spin, degrees per game second about x, y and z.
class RotateObject : public eng::Component {
public:
    glm::vec3 rotation{0.0f};
    Space space = Space::World;
    eng::RigidBody* thisRB = nullptr;
    eng::Transform* thisTransform = nullptr;

protected:
    void onEnable() override;
    void onUpdate() override;
};

}  // namespace game
