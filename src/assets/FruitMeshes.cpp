#include "assets/FruitMeshes.h"

#include <cmath>

#include "assets/FruitAtlas.h"

namespace assets {

namespace {

/// sin and cos of 2 pi k / n, exact at quarter turns.
void exactSinCos(int k, int n, float& s, float& c) {
    const int m = ((k % n) + n) % n;
    if (m == 0) {
        s = 0.0f;
        c = 1.0f;
        return;
    }
    if (2 * m == n) {
        s = 0.0f;
        c = -1.0f;
        return;
    }
    if (4 * m == n) {
        s = 1.0f;
        c = 0.0f;
        return;
    }
    if (4 * m == 3 * n) {
        s = -1.0f;
        c = 0.0f;
        return;
    }
    const double a = 2.0 * 3.14159265358979323846 * m / n;
    s = static_cast<float>(std::sin(a));
    c = static_cast<float>(std::cos(a));
}

/// Closes a half with a flat face in x = 0 through the boundary loop, as a fan from its centre.
/// The face's texture is the flesh disc: each boundary point maps to the disc's rim at its angle.
void addCutFace(MeshBuilder& b, const std::vector<glm::vec3>& loop, float normalX) {
    glm::vec3 centre(0.0f);
    for (const auto& p : loop) centre += p;
    centre /= static_cast<float>(loop.size());
    centre.x = 0.0f;
    const glm::vec4 disc = atlas::kFleshDisc;
    auto vertex = [&](glm::vec3 p, glm::vec2 uv) {
        eng::Vertex v;
        v.position = p;
        v.normal = glm::vec3(normalX, 0.0f, 0.0f);
        v.uv = uv;
        return b.add(v);
    };
    const auto c = vertex(centre, glm::vec2(disc.x, disc.y));
    std::vector<std::uint32_t> rim;
    for (const auto& p : loop) {
        const glm::vec2 d(p.z - centre.z, p.y - centre.y);
        const float len = glm::length(d);
        const glm::vec2 dir = len > 0.0f ? d / len : glm::vec2(1.0f, 0.0f);
        rim.push_back(vertex(p, glm::vec2(disc.x + disc.z * dir.x, disc.y - disc.w * dir.y)));
    }
    for (std::size_t k = 0; k < rim.size(); ++k) {
        const auto p = rim[k], q = rim[(k + 1) % rim.size()];
        const glm::vec3 fn = glm::cross(b.vertices()[p].position - centre, b.vertices()[q].position - centre);
        if (fn.x * normalX >= 0.0f)
            b.triangle(c, p, q);
        else
            b.triangle(c, q, p);
    }
}

}  // namespace

glm::vec3 polarDirection(int i, int rows, int j, int cols) {
    float st = 0.0f, ct = 1.0f, sp = 0.0f, cp = 1.0f;
    exactSinCos(i, 2 * rows, st, ct);  // theta = pi i / rows = 2 pi i / (2 rows)
    exactSinCos(j, cols, sp, cp);
    return glm::vec3(st * sp, ct, st * cp);
}

FruitMeshSet buildPolarFruit(const std::string& name, const PolarBody& body, const std::vector<FruitPart>& parts) {
    const int rows = body.rows, cols = body.cols;
    const glm::vec4 skin = atlas::kSkinRect;
    MeshBuilder whole;
    whole.grid(rows, cols, [&](int i, int j) {
        const glm::vec3 d = polarDirection(i, rows, j, cols);
        eng::Vertex v;
        v.position = body.surface(d);
        // Pole vertices take the middle of their segment, so the fan's texture does not shear.
        const bool pole = i == 0 || i == rows;
        const float u = (static_cast<float>(j) + (pole ? 0.5f : 0.0f)) / static_cast<float>(cols);
        v.uv = glm::vec2(skin.x + (skin.z - skin.x) * std::min(u, 1.0f),
                         skin.y + (skin.w - skin.y) * static_cast<float>(i) / static_cast<float>(rows));
        const float g = body.shade ? body.shade(d) : 1.0f;
        v.color = glm::vec4(g, g, g, 1.0f);
        return v;
    });
    whole.smoothNormals();
    const std::vector<eng::Vertex> grid = whole.vertices();  // (rows + 1) x (cols + 1), row-major
    auto at = [&](int i, int j) -> const eng::Vertex& { return grid[static_cast<std::size_t>(i * (cols + 1) + j)]; };

    auto half = [&](bool right) {
        MeshBuilder h;
        const int first = right ? 0 : cols / 2;
        h.grid(rows, cols / 2, [&](int i, int j) { return at(i, first + j); });
        // Boundary: down the meridian at `first`, back up the one half a turn further.
        std::vector<glm::vec3> loop;
        for (int i = 0; i <= rows; ++i) loop.push_back(at(i, first).position);
        for (int i = rows - 1; i >= 1; --i) loop.push_back(at(i, first + cols / 2).position);
        addCutFace(h, loop, right ? -1.0f : 1.0f);
        for (const auto& p : parts)
            if (p.right == right) h.append(p.mesh);
        return h.finish(name + (right ? "/right" : "/left"));
    };

    for (const auto& p : parts) whole.append(p.mesh);
    FruitMeshSet set;
    set.whole = whole.finish(name);
    set.left = half(false);
    set.right = half(true);
    return set;
}

FruitMeshSet buildTubeFruit(const std::string& name, const std::vector<TubeRing>& rings, int sides, int splitRing,
                            const std::vector<FruitPart>& parts) {
    const auto split = static_cast<std::size_t>(splitRing);
    MeshBuilder whole;
    whole.tube(rings, sides, atlas::kSkinRect);
    for (const auto& p : parts) whole.append(p.mesh);

    auto half = [&](bool right) {
        // The rings run from -x to +x: the left half is the first part up to the split ring.
        std::vector<TubeRing> part =
            right ? std::vector<TubeRing>(rings.begin() + static_cast<std::ptrdiff_t>(split), rings.end())
                  : std::vector<TubeRing>(rings.begin(), rings.begin() + static_cast<std::ptrdiff_t>(split) + 1);
        MeshBuilder h;
        h.tube(part, sides, atlas::kSkinRect, 1.0f, atlas::kFleshDisc, right ? 1 : 2);
        for (const auto& p : parts)
            if (p.right == right) h.append(p.mesh);
        return h.finish(name + (right ? "/right" : "/left"));
    };
    FruitMeshSet set;
    set.whole = whole.finish(name);
    set.left = half(false);
    set.right = half(true);
    return set;
}

}  // namespace assets
