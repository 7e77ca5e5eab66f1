/*
 * Draws meshes and images in software into a picture held in memory and writes it out as a PNG. A
 * mesh is turned, projected without perspective and filled triangle by triangle, each pixel
 * passing a depth test before it is textured and lit. The depth buffer is filled once at
 * construction and shared by all later meshes, so they hide one another whatever their order.
 * Image copies neither read nor write depth, so for them the order of calls decides what ends up
 * on top.
 */
#include "tools/PreviewRaster.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_write.h>

namespace tools {

namespace {
// Bilinear lookup. Taking off half a pixel puts texel centres on whole numbers: at width 4, u =
// 0.5 gives x = 1.5, an even mix of columns 1 and 2. Neighbours outside the image are clamped to
// its edge, so textures do not repeat.
glm::vec4 sample(const eng::Image& img, glm::vec2 uv) {
    const float x = uv.x * static_cast<float>(img.width()) - 0.5f, y = uv.y * static_cast<float>(img.height()) - 0.5f;
    // floor rather than a plain cast, which would round -0.5 to 0 and make the blend fraction
    // negative.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto px = [&](int xx, int yy) {
        return img.pixel(std::clamp(xx, 0, img.width() - 1), std::clamp(yy, 0, img.height() - 1));
    };
    return glm::mix(glm::mix(px(x0, y0), px(x0 + 1, y0), fx), glm::mix(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx), fy);
}
}  // namespace

// The start depth lies far behind any ordinary mesh, so the first surface at a pixel passes the
// test.
PreviewRaster::PreviewRaster(int w, int h, glm::vec3 bg) : img_(w, h), depth_(static_cast<std::size_t>(w * h), 1e9f) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img_.setPixel(x, y, glm::vec4(bg, 1.0f));
}

void PreviewRaster::draw(const eng::Mesh& mesh, const eng::Image* texture, glm::vec2 origin, float cell, float worldSize,
                         glm::vec2 rot) {
    const float cy = std::cos(rot.x), sy = std::sin(rot.x), cx = std::cos(rot.y), sx = std::sin(rot.y);
    // Turns about y first and then about x. Normals go through it too, which is right because a
    // pure rotation keeps their length and angle.
    auto rotate = [&](glm::vec3 p) {
        p = glm::vec3(cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z);
        return glm::vec3(p.x, cx * p.y - sx * p.z, sx * p.y + cx * p.z);
    };
    const float scale = cell / worldSize;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.6f, -0.65f));
    struct P {
        glm::vec3 s;
        glm::vec3 n;
        glm::vec2 uv;
        glm::vec4 c;
    };
    std::vector<P> pts;
    pts.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) {
        const glm::vec3 p = rotate(v.position);
        // The mesh's origin lands in the middle of the cell and y is flipped, as image rows run
        // downwards. At 10 pixels per unit in a 140-pixel cell, the point (1, 2) lands at (80,
        // 50). z stays in world units for the depth test.
        pts.push_back({glm::vec3(origin.x + cell * 0.5f + p.x * scale, origin.y + cell * 0.5f - p.y * scale, p.z),
                       rotate(v.normal), v.uv, v.color});
    }
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const P &a = pts[mesh.indices[t]], &b = pts[mesh.indices[t + 1]], &c = pts[mesh.indices[t + 2]];
        // Facing the camera means clockwise in the world's x-right, y-up view, which is positive
        // area once screen y runs down.
        const float area = (b.s.x - a.s.x) * (c.s.y - a.s.y) - (b.s.y - a.s.y) * (c.s.x - a.s.x);
        // Triangles seen edge-on go too, which keeps the divisions by area below away from zero.
        if (area <= 0.0f) continue;
        // The box is cut to the image, not to the cell, so a mesh larger than worldSize spills
        // into its neighbours.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.s.x, b.s.x, c.s.x}))));
        const int x1 = std::min(img_.width() - 1, static_cast<int>(std::ceil(std::max({a.s.x, b.s.x, c.s.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.s.y, b.s.y, c.s.y}))));
        const int y1 = std::min(img_.height() - 1, static_cast<int>(std::ceil(std::max({a.s.y, b.s.y, c.s.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Weights of the three corners, summing to 1; at corner a, w0 is 1 and the others
                // are 0. A negative weight means the pixel's centre is outside the triangle.
                const float w0 = ((b.s.x - p.x) * (c.s.y - p.y) - (b.s.y - p.y) * (c.s.x - p.x)) / area;
                const float w1 = ((c.s.x - p.x) * (a.s.y - p.y) - (c.s.y - p.y) * (a.s.x - p.x)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.s.z + w1 * b.s.z + w2 * c.s.z;
                float& dz = depth_[static_cast<std::size_t>(y * img_.width() + x)];
                // Smaller z is nearer, as the viewer is on the -z side. On a tie the surface drawn
                // first stays.
                if (z >= dz) continue;
                dz = z;
                // A blend of unit normals is shorter than 1, so it is normalised again before
                // lighting.
                const glm::vec3 n = glm::normalize(w0 * a.n + w1 * b.n + w2 * c.n);
                const glm::vec2 uv = w0 * a.uv + w1 * b.uv + w2 * c.uv;
                glm::vec4 col = w0 * a.c + w1 * b.c + w2 * c.c;
                if (texture) col *= sample(*texture, uv);
                const float diff = std::max(0.0f, glm::dot(n, light));
                const glm::vec3 h = glm::normalize(light + glm::vec3(0, 0, -1));
                const float spec = 0.25f * std::pow(std::max(0.0f, glm::dot(n, h)), 24.0f);
                // A face turned from the light keeps 35% of its colour. The texture's alpha is not
                // used: mesh pixels are written opaque.
                const glm::vec3 lit = glm::vec3(col) * (0.35f + 0.75f * diff) + glm::vec3(spec);
                img_.setPixel(x, y, glm::vec4(lit, 1.0f));
            }
    }
}

void PreviewRaster::blit(const eng::Image& src, int ox, int oy, glm::vec4 tint) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            // The tint scales alpha as well as colour, so a tint with alpha 0.5 halves the image's
            // cover.
            const glm::vec4 c = tint * src.pixel(x, y);
            const glm::vec4 d = img_.pixel(ox + x, oy + y);
            img_.setPixel(ox + x, oy + y, glm::vec4(glm::vec3(c) * c.a + glm::vec3(d) * (1.0f - c.a), 1.0f));
        }
}

bool PreviewRaster::save(const std::string& path) const {
    // The last argument is the length of a row in bytes, at four bytes per pixel. stb returns 0 on
    // failure.
    return stbi_write_png(path.c_str(), img_.width(), img_.height(), 4, img_.data(), img_.width() * 4) != 0;
}

}  // namespace tools
