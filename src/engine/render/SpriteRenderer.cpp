/*
 * Turns a sprite into a four-vertex quad, rewritten on each drawMesh() call that has something to
 * show. The constructor sets the indices once, so later calls touch only vertices. The returned
 * pointer is to the renderer's own quad, which the next such call overwrites.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/render/RenderQueue.h"

namespace eng {

SpriteRenderer::SpriteRenderer() {
    // Shared by pointer: editing it in place changes every renderer still using it, so assign
    // another material instead.
    material = defaultMaterial();
    quad_.name = "sprite quad";
    quad_.indices = {0, 1, 2, 0, 2, 3};
    quad_.vertices.resize(4);
}

const MaterialPtr& SpriteRenderer::defaultMaterial() {
    static const MaterialPtr m = [] {
        auto mat = makeMaterial(Shading::Alpha);
        mat->name = "Sprites-Default";
        return mat;
    }();
    return m;
}

glm::vec2 SpriteRenderer::size() const {
    // The zero size also makes drawMesh() return before it reads a null sprite.
    if (!sprite || sprite->pixelsPerUnit <= 0.0f) return glm::vec2(0.0f);
    return glm::vec2(sprite->rect.z, sprite->rect.w) / sprite->pixelsPerUnit;
}

TexturePtr SpriteRenderer::drawTexture() const { return sprite ? sprite->texture : nullptr; }

const Mesh* SpriteRenderer::drawMesh() const {
    const glm::vec2 s = size();
    if (s.x <= 0.0f || s.y <= 0.0f) return nullptr;
    // Faded out under a blending material: it would leave every pixel as it was.
    if (color.a <= 0.0f && material && RenderQueue::isTransparent(material->shading)) return nullptr;

    // Texture coordinates of the rect: v = 0 is the image's top row.
    glm::vec2 texSize(1.0f);
    if (sprite->texture && sprite->texture->image && sprite->texture->image->width() > 0 &&
        sprite->texture->image->height() > 0)
        texSize = glm::vec2(sprite->texture->image->width(), sprite->texture->image->height());
    else
        texSize = glm::vec2(sprite->rect.z, sprite->rect.w);
    // A rect at x 32, 64 wide, in a 128 pixel texture gives u 0.25 to 0.75.
    float u0 = sprite->rect.x / texSize.x, u1 = (sprite->rect.x + sprite->rect.z) / texSize.x;
    float vTop = sprite->rect.y / texSize.y, vBottom = (sprite->rect.y + sprite->rect.w) / texSize.y;
    // Swapping coordinates rather than corners keeps the winding and the pivot's place.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);

    // Pivot x 0.5 and width 2 span -1 to 1.
    const float left = -sprite->pivot.x * s.x, right = left + s.x;
    const float bottom = -sprite->pivot.y * s.y, top = bottom + s.y;
    const glm::vec3 normal(0.0f, 0.0f, -1.0f);
    quad_.vertices[0] = Vertex{{left, top, 0.0f}, normal, {u0, vTop}, color};
    quad_.vertices[1] = Vertex{{right, top, 0.0f}, normal, {u1, vTop}, color};
    quad_.vertices[2] = Vertex{{right, bottom, 0.0f}, normal, {u1, vBottom}, color};
    quad_.vertices[3] = Vertex{{left, bottom, 0.0f}, normal, {u0, vBottom}, color};
    quad_.markChanged();
    return &quad_;
}

}  // namespace eng
