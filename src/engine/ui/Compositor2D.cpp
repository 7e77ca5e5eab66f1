/*
 * A software rasterizer for 2D quads: each one is boxed, clipped to the target, tested at pixel
 * centres and blended straight into four-byte pixels. Texture lookups split the quad into two
 * triangles and interpolate within the one that holds the pixel. Quads must run in list order,
 * because each blends with what the earlier ones left.
 */
#include "engine/ui/Compositor2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Twice the signed area of triangle (a, b, p): the sign tells on which side of the line through a
// and b the point lies, and zero means on it.
float cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

glm::vec4 texel(const Image& img, int x, int y, bool repeat) {
    const int w = img.width(), h = img.height();
    if (repeat) {
        // The remainder keeps the sign of x, hence the second step: x = -1 with w = 4 gives -1,
        // then 3.
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
    } else {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
    }
    const std::uint8_t* p = img.data() +
                            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

glm::vec4 sample(const Texture& t, glm::vec2 uv) {
    const Image& img = *t.image;
    // Texel centres lie at half positions, so the shift puts them on whole numbers: on an image 4
    // wide, u = 0.5 gives 1.5, an even mix of texels 1 and 2.
    const glm::vec2 p = uv * glm::vec2(img.width(), img.height()) - 0.5f;
    if (!t.linear)
        return texel(img, static_cast<int>(std::floor(p.x + 0.5f)), static_cast<int>(std::floor(p.y + 0.5f)), t.repeat);
    const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
    const float fx = p.x - static_cast<float>(x0), fy = p.y - static_cast<float>(y0);
    const glm::vec4 a = glm::mix(texel(img, x0, y0, t.repeat), texel(img, x0 + 1, y0, t.repeat), fx);
    const glm::vec4 b = glm::mix(texel(img, x0, y0 + 1, t.repeat), texel(img, x0 + 1, y0 + 1, t.repeat), fx);
    return glm::mix(a, b, fy);
}

// Texture coordinates of p in triangle (a, b, c).
glm::vec2 interpolate(const Quad2D& q, int ia, int ib, int ic, glm::vec2 p) {
    const glm::vec2 a = q.corners[ia], b = q.corners[ib], c = q.corners[ic];
    const float area = cross(a, b, c);
    // A triangle without area has no weights to divide out, so its first corner's coordinates
    // serve.
    if (std::abs(area) < 1e-12f) return q.uvs[ia];
    // Each weight is the area of the part opposite its corner over the whole; the three sum to 1,
    // so the last needs no cross product.
    const float wa = cross(b, c, p) / area, wb = cross(c, a, p) / area;
    return q.uvs[ia] * wa + q.uvs[ib] * wb + q.uvs[ic] * (1.0f - wa - wb);
}

void drawQuad(const Quad2D& q, Image& target) {
    const bool textured = q.texture && q.texture->image && q.texture->image->width() > 0 && q.texture->image->height() > 0 &&
                          q.texture->image->hasPixels();
    glm::vec2 lo = q.corners[0], hi = q.corners[0];
    for (const auto& c : q.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // Clipping the box here is what keeps the pixel writes below inside the target's buffer.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x))),
              x1 = std::min(target.width() - 1, static_cast<int>(std::ceil(hi.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y))),
              y1 = std::min(target.height() - 1, static_cast<int>(std::ceil(hi.y)));
    // The quad is convex; its winding is whatever the corners give.
    float area = 0.0f;
    // The shoelace sum, twice the signed area. Its sign lets the edge test accept either winding,
    // and a quad with almost no area is dropped.
    for (int i = 0; i < 4; ++i) area += cross(glm::vec2(0.0f), q.corners[i], q.corners[(i + 1) % 4]);
    if (std::abs(area) < 1e-9f) return;
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    std::uint8_t* px = target.data();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            bool inside = true;
            for (int i = 0; i < 4 && inside; ++i) {
                const glm::vec2 a = q.corners[i], b = q.corners[(i + 1) % 4];
                if (a == b) continue;
                inside = cross(a, b, p) * sign >= 0.0f;
            }
            if (!inside) continue;
            glm::vec4 c = q.color;
            if (textured) {
                // Corner 1 lies on the negative side of the diagonal from corner 0 to corner 2
                // once the winding is applied, so that side belongs to triangle (0, 1, 2).
                const bool first = cross(q.corners[0], q.corners[2], p) * sign <= 0.0f;
                c *= sample(*q.texture, first ? interpolate(q, 0, 1, 2, p) : interpolate(q, 0, 2, 3, p));
            }
            std::uint8_t* d =
                px +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width()) + static_cast<std::size_t>(x)) * 4;
            glm::vec4 dst = glm::vec4(d[0], d[1], d[2], d[3]) / 255.0f;
            glm::vec4 out;
            if (q.additive) {
                // The target's alpha is kept: white at alpha 0.5 added to grey 0.25 gives 0.75.
                out = glm::vec4(glm::min(glm::vec3(dst) + glm::vec3(c) * c.a, glm::vec3(1.0f)), dst.a);
            } else {
                // White at alpha 0.5 over opaque black gives grey 0.5 and alpha 0.5 + 1 × 0.5 = 1.
                out = glm::vec4(glm::vec3(c) * c.a + glm::vec3(dst) * (1.0f - c.a), c.a + dst.a * (1.0f - c.a));
            }
            for (int k = 0; k < 4; ++k)
                d[k] = static_cast<std::uint8_t>(std::lround(std::clamp(out[k], 0.0f, 1.0f) * 255.0f));
        }
}

}  // namespace

void composite2D(const DrawList2D& list, Image& target) {
    for (const Quad2D& q : list.quads) drawQuad(q, target);
    target.markChanged();
}

}  // namespace eng
