#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// Pins its object to a world position every frame, whatever its parent does.
class StayAtPos : public eng::Component {
public:
    glm::vec3 stayPos{0.0f};

protected:
    void onUpdate() override { transform().setPosition(stayPos); }
};

}  // namespace game
