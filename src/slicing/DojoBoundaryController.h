#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

/// The trigger zone below the field: uncut fruit that reach it count as missed (with a red cross
/// in a running Classic game, up to three); everything that reaches it goes back to its pool.
class DojoBoundaryController : public eng::Component {
public:
    glm::vec3 resetPosition{0.0f};
    int usedRedXs = 0;
    std::vector<eng::SceneObject*> fruitMissedX;
    float redXHeight = -25.0f;  ///< world y of a shown cross

protected:
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
