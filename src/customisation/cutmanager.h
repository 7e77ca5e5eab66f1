#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {
class TrailRenderer;
}

namespace game {

/// The blade trail: follows the pointer at z = -7 while it is held, with a fresh trail for every
/// press in the material of the blade in use.
class cutmanager : public eng::Component {
public:
    eng::TrailRenderer* tr = nullptr;
    std::vector<eng::MaterialPtr> trailMaterials;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void pickMaterial();
};

}  // namespace game
