#pragma once
#include <memory>

#include "engine/core/Module.h"
#include "engine/data/DrawList2D.h"
#include "engine/data/Mesh.h"
#include "engine/render/Material.h"

namespace eng {
class World;
class SceneObject;
class MeshRenderer;
class Renderer;
class SpriteRenderer;
class PostProcessEffect;
}  // namespace eng

namespace e2e {

/// A small fruit still life for the window tests: a plank background, lit fruit, a juice splatter
/// sprite, an additive blade streak, a colour-fringe effect on the camera (offset 0) and a 2D panel.
struct DemoScene {
    eng::SceneObject* camera = nullptr;
    eng::PostProcessEffect* aberration = nullptr;
    eng::MaterialPtr aberrationMaterial;
    eng::MeshRenderer* apple = nullptr;
    eng::MeshRenderer* orange = nullptr;
    eng::MaterialPtr orangeMaterial;  ///< shared by the orange and the tangerine
    eng::SpriteRenderer* splatter = nullptr;
    eng::Renderer* streak = nullptr;  ///< the additive blade streak, streamed in world space
    eng::MaterialPtr backgroundMaterial;

    /// Builds the scene in the world (the camera tagged "MainCamera").
    static DemoScene build(eng::World& world);
};

/// A module with a few screen quads: a translucent score panel top left and three marks top right.
class DemoOverlay : public eng::Module, public eng::DrawList2DSource {
public:
    explicit DemoOverlay(int screenWidth);
    void attached(eng::Engine& engine) override;
    const eng::DrawList2D& drawList2D() const override { return list_; }
    eng::DrawList2D& list() { return list_; }

private:
    eng::DrawList2D list_;
};

/// A UV sphere of radius 1: `rings` bands from pole to pole, `segments` around; about
/// 2 * rings * segments triangles.
eng::MeshPtr makeSphere(int rings, int segments);

}  // namespace e2e
