#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {
class TrailRenderer;
}

namespace game {

/// The blade trail: follows the pointer at z = -7 while it is held, with a fresh material and a
/// fresh trail for every press.
class cutmanager : public eng::Component {
public:
    eng::TrailRenderer* tr = nullptr;
    std::vector<eng::MaterialPtr> trailMaterials;

protected:
    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
