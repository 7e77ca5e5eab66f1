#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Image.h"
#include "engine/data/Mesh.h"
#include "engine/render/Material.h"

namespace eng {

class Camera;
class Renderer;
class World;

/// One surface to draw this frame.
struct DrawItem {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    MeshPtr shared;                      ///< kept on the GPU; null: streamed this frame
    const Material* material = nullptr;  ///< never null
    TexturePtr texture;                  ///< the "_MainTex" to use; null = white
    glm::mat4 model{1.0f};
    float depth = 0.0f;       ///< world units in front of the camera, along its forward axis
    std::uint32_t order = 0;  ///< place among this frame's renderers, in creation order (ties keep it)
};

/// What the camera sees this frame, in drawing order: opaque surfaces front to back (fewer
/// shaded pixels), then transparent ones by sortingOrder, material renderQueue, and back to front.
/// Pure CPU work, shared by every render back end.
class RenderQueue {
public:
    /// Collects every active, enabled renderer that has triangles and sorts them for the camera.
    void build(const World& world, const Camera& camera);

    const std::vector<DrawItem>& opaque() const { return opaque_; }
    const std::vector<DrawItem>& transparent() const { return transparent_; }

    /// Blended surfaces: drawn after the opaque ones, without writing depth.
    static bool isTransparent(Shading s) { return s == Shading::Alpha || s == Shading::Additive; }
    /// What a renderer without a material draws with: white Lit.
    static const Material& fallbackMaterial();

private:
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<Renderer*> renderers_;  // reused every frame
};

}  // namespace eng
