/*
 * Turns a sprite or a plain colour into textured quads: one rectangle, a grid of nine patches
 * whose borders keep their size, or the part left by a fill amount. populate works out the colour
 * and picks the path; each path pairs patches in layout space, where y runs up, with texture
 * rectangles, where v runs down, so the vertical axis flips between them. The sliced path reads
 * the sprite unchecked and relies on populate to enter it only with one.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The sprite's pixel rectangle as fractions of its texture: x 64 and width 32 in a 256-wide
// texture give 0.25 and 0.125. Without an image the whole 0..1 range is returned.
glm::vec4 UiImage::spriteUv() const {
    if (!sprite || !sprite->texture || !sprite->texture->image) return glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const auto& img = *sprite->texture->image;
    const glm::vec2 texSize(static_cast<float>(std::max(1, img.width())), static_cast<float>(std::max(1, img.height())));
    return glm::vec4(glm::vec2(sprite->rect.x, sprite->rect.y) / texSize,
                     glm::vec2(sprite->rect.z, sprite->rect.w) / texSize);
}

void UiImage::setNativeSize() {
    if (!sprite) return;
    auto* rt = object().get<RectTransform>();
    if (!rt) return;
    const float unitsPerPixel = 100.0f / std::max(sprite->pixelsPerUnit, 1e-3f);
    // With the anchors at one point the parent's size adds nothing, so sizeDelta is the size
    // itself. A 64-pixel sprite at 50 pixels per unit becomes 128 wide.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = glm::vec2(sprite->rect.z, sprite->rect.w) * unitsPerPixel;
}

void UiImage::populate(const UiFrame& frame, float groupAlpha, DrawList2D& out) {
    const Color c = drawColor(groupAlpha);
    if (c.a <= 0.0f) return;
    if (type == Type::Sliced && sprite && sprite->border != glm::vec4(0.0f)) return populateSliced(frame, c, out);
    if (type == Type::Filled) return populateFilled(frame, c, out);
    glm::vec4 r = frame.rect;
    if (preserveAspect && sprite && sprite->rect.z > 0.0f && sprite->rect.w > 0.0f) {
        const float aspect = sprite->rect.z / sprite->rect.w;
        // The side in excess is cut: a square sprite in a 200 x 100 rectangle gets 100 x 100. The
        // pivot shares out the spare 100 units, so pivot x 0.5 moves it 50 to the right.
        const glm::vec2 size = r.z / r.w > aspect ? glm::vec2(r.w * aspect, r.w) : glm::vec2(r.z, r.z / aspect);
        const auto* rt = object().get<RectTransform>();
        const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        r = glm::vec4(glm::vec2(r.x, r.y) + (glm::vec2(r.z, r.w) - size) * pivot, size);
    }
    pushRect(out, frame, r, spriteUv(), c, sprite ? sprite->texture : nullptr);
}

void UiImage::populateSliced(const UiFrame& frame, Color c, DrawList2D& out) {
    const glm::vec4 r = frame.rect;
    const glm::vec4 uv = spriteUv();
    const float ppu = frame.canvas ? frame.canvas->referencePixelsPerUnit : 100.0f;
    const float unitsPerPixel = ppu / std::max(sprite->pixelsPerUnit, 1e-3f);
    // border: left, bottom, right, top in sprite pixels.
    glm::vec4 b = sprite->border * unitsPerPixel;
    // A rectangle smaller than its borders squeezes them in proportion.
    if (b.x + b.z > r.z && b.x + b.z > 0.0f) {
        // Borders of 30 and 10 in a width of 20 get k = 0.5 and become 15 and 5; the middle column
        // is then empty and skipped below. The texture edges keep the unsqueezed borders.
        const float k = r.z / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.w && b.y + b.w > 0.0f) {
        const float k = r.w / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const glm::vec2 texel(uv.z / std::max(sprite->rect.z, 1.0f), uv.w / std::max(sprite->rect.w, 1.0f));
    // Layout edges run bottom to top; texture v runs top to bottom.
    const float xs[4] = {r.x, r.x + b.x, r.x + r.z - b.z, r.x + r.z};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.w - b.w, r.y + r.w};
    const float us[4] = {uv.x, uv.x + sprite->border.x * texel.x, uv.x + uv.z - sprite->border.z * texel.x, uv.x + uv.z};
    // Index 0 is the bottom edge, as in ys, so v falls as the index rises; the quad below
    // therefore starts at vs[j + 1] to keep its height positive.
    const float vs[4] = {uv.y + uv.w, uv.y + uv.w - sprite->border.y * texel.y, uv.y + sprite->border.w * texel.y, uv.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            const glm::vec4 cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            if (cell.z <= 0.0f || cell.w <= 0.0f) continue;
            pushRect(out, frame, cell, glm::vec4(us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]), c,
                     sprite->texture);
        }
}

void UiImage::populateFilled(const UiFrame& frame, Color c, DrawList2D& out) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const glm::vec4 r = frame.rect;
    const glm::vec4 uv = spriteUv();
    const TexturePtr tex = sprite ? sprite->texture : nullptr;
    if (fillMethod != FillMethod::Radial360) {
        glm::vec4 part = r, partUv = uv;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture are cut by the same share, so the fill reveals the sprite
            // without stretching it.
            part.z = r.z * amount;
            partUv.z = uv.z * amount;
            if (fillOrigin == 1) {
                part.x = r.x + r.z - part.z;
                partUv.x = uv.x + uv.z - partUv.z;
            }
        } else {
            part.w = r.w * amount;
            partUv.w = uv.w * amount;
            if (fillOrigin == 1)
                part.y = r.y + r.w - part.w;  // from the top, where v starts too
            else
                partUv.y = uv.y + uv.w - partUv.w;
        }
        return pushRect(out, frame, part, partUv, c, tex);
    }
    // Radial: triangles from the centre, split at the rectangle's corners so each edge is straight.
    const glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    auto edgePoint = [&](float angle) {
        const glm::vec2 d(std::cos(angle), std::sin(angle));
        // Dividing by the larger component makes 45° hit the corner whatever the rectangle's
        // shape: in 200 x 100 the offset from the centre is (100, 50). Angles are thus measured on
        // the square, not on the stretched rectangle.
        const glm::vec2 n = d / std::max(std::abs(d.x), std::abs(d.y));  // onto the unit square
        return centre + n * glm::vec2(r.z, r.w) * 0.5f;
    };
    auto uvOf = [&](glm::vec2 p) {
        const glm::vec2 t((p.x - r.x) / r.z, (p.y - r.y) / r.w);
        return glm::vec2(uv.x + t.x * uv.z, uv.y + (1.0f - t.y) * uv.w);
    };
    const float start = (-0.5f + 0.5f * static_cast<float>(std::clamp(fillOrigin, 0, 3))) * kPi;  // bottom, right, top, left
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2.0f * kPi;
    float a = 0.0f;
    // a is the angle already covered, from 0 to sweep whichever the direction; dir applies the
    // sign. A full turn from the bottom stops at 45°, 135°, 225°, 315° and 360°, which makes five
    // triangles.
    while (a < sweep - 1e-6f) {
        // Next corner (corners sit at 45° + k·90° from +x) or the end of the sweep.
        const float absA = start + dir * a;
        const float quarter = kPi * 0.5f;
        float k = (absA - kPi * 0.25f) / quarter;
        // The nudge moves on from a corner the sweep is standing on. Clockwise from the bottom,
        // absA is -90°, k is -1.5 and floors to -2, so the corner is at -135°, 45° into the sweep.
        k = fillClockwise ? std::floor(k - 1e-4f) : std::ceil(k + 1e-4f);
        const float corner = kPi * 0.25f + k * quarter;
        const float next = std::min(sweep, std::abs(corner - start));
        // Should rounding give a corner no further than a, a quarter turn is taken instead, so the
        // loop keeps advancing and ends.
        const float step = next > a + 1e-6f ? next : std::min(sweep, a + quarter);
        const glm::vec2 p0 = edgePoint(start + dir * a), p1 = edgePoint(start + dir * step);
        // The last point is repeated, which folds the quad into a triangle.
        pushQuad(out, frame, {centre, p0, p1, p1}, {uvOf(centre), uvOf(p0), uvOf(p1), uvOf(p1)}, c, tex);
        a = step;
    }
}

}  // namespace eng
