#pragma once
#include <glm/glm.hpp>

#include "engine/data/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

/// A sprite drawn as a quad in its object's x-y plane, facing the camera along -z. Its size in
/// world units is the sprite rect divided by pixelsPerUnit, placed around the sprite's pivot
/// (pivot y counts from the bottom). Blended with alpha unless given another material.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    SpritePtr sprite;
    Color color{1.0f};  ///< multiplies the sprite; alpha fades it
    bool flipX = false;
    bool flipY = false;

    /// The quad's width and height in local units; zero without a sprite.
    glm::vec2 size() const;

    const Mesh* drawMesh() const override;
    TexturePtr drawTexture() const override;

    /// The material every sprite renderer starts with (shared: Alpha, white).
    static const MaterialPtr& defaultMaterial();

private:
    mutable Mesh quad_;
};

}  // namespace eng
