#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {
class Camera;
class TrailRenderer;
}  // namespace eng

namespace game {

/// The blade trail: follows the pointer at z = -7 while it is held, through every position the
/// pointer reported, with a fresh trail for every press in the material of the blade in use.
class BladeTrail : public eng::Component {
public:
    eng::TrailRenderer* tr = nullptr;
    std::vector<eng::MaterialPtr> trailMaterials;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    /// A window pixel (origin top left) on the trail's plane, in front of the play field.
    glm::vec3 toTrailPlane(const eng::Camera& cam, glm::vec2 window) const;
    void pickMaterial();
};

}  // namespace game
