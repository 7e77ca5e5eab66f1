#pragma once
#include "engine/core/Component.h"

namespace game {

/// Keeps its object's world rotation level every frame, whatever its parent's spin: a badge on a
/// tumbling object stays readable.
class StayUpright : public eng::Component {
protected:
    void onUpdate() override { transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
};

}  // namespace game
