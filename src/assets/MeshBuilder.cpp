/*
 * Builds triangle meshes by collecting vertices and indices in two lists, which finish() copies
 * into a Mesh. The add methods return the index by which later triangles refer to a vertex. tube()
 * shows how the parts combine: it makes a grid in a builder of its own, smooths the normals, adds
 * caps and appends the result. Triangles of a tube wind so that cross(b - a, c - a) points
 * outward.
 */
#include "assets/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assets {

// Leaves the normal at its default; smoothNormals() can set it once the triangles exist.
std::uint32_t MeshBuilder::add(glm::vec3 position, glm::vec2 uv, float shade) {
    eng::Vertex v;
    v.position = position;
    v.uv = uv;
    v.color = glm::vec4(shade, shade, shade, 1.0f);
    return add(v);
}

std::uint32_t MeshBuilder::add(const eng::Vertex& v) {
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Adds (rows + 1) x (cols + 1) vertices row by row and returns the first one's index. With cols =
// 3, vertex (1, 2) is base + 1 * 4 + 2 = base + 6.
std::uint32_t MeshBuilder::grid(int rows, int cols, const std::function<eng::Vertex(int, int)>& vertex) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j) add(vertex(i, j));
    auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(i * (cols + 1) + j); };
    auto isPole = [&](int i) {
        for (int j = 1; j <= cols; ++j)
            if (vertices_[at(i, j)].position != vertices_[at(i, 0)].position) return false;
        return true;
    };
    std::vector<char> pole(static_cast<std::size_t>(rows + 1));
    for (int i = 0; i <= rows; ++i) pole[static_cast<std::size_t>(i)] = isPole(i) ? 1 : 0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const auto a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
            // In a pole row the vertices share one position, so a and c coincide and this triangle
            // would have no area. When the next row is a pole, the same holds for b and d.
            if (!pole[static_cast<std::size_t>(i)]) triangle(a, b, c);
            if (!pole[static_cast<std::size_t>(i + 1)]) triangle(b, d, c);
        }
    return base;
}

void MeshBuilder::tube(const std::vector<TubeRing>& rings, int sides, glm::vec4 uvRect, float shade, glm::vec4 capDisc,
                       int discCaps) {
    // A separate builder keeps smoothNormals() away from vertices added earlier and lets the caps
    // find a row at row * (sides + 1).
    MeshBuilder part;
    const int rows = static_cast<int>(rings.size()) - 1;
    const float du = uvRect.z - uvRect.x, dv = uvRect.w - uvRect.y;
    // Run around each ring in the direction that makes the grid's triangles face outward.
    const glm::vec3 along = rings.back().centre - rings.front().centre;
    // With along = +z, a = +x and b = +y, cross(along, b) is -x and its dot with a is -1, so the
    // ring runs backwards.
    const float turn = glm::dot(glm::cross(along, rings.front().b), rings.front().a) < 0.0f ? -1.0f : 1.0f;
    part.grid(rows, sides, [&](int i, int j) {
        const TubeRing& r = rings[static_cast<std::size_t>(i)];
        // j % sides gives the last column exactly the first one's position, so welding joins the
        // seam. The texture coordinate uses plain j and still reaches the far edge.
        const float t = static_cast<float>(j % sides) / static_cast<float>(sides) * 6.28318531f;
        const float swell = r.lobeCount > 0 ? 1.0f + r.lobes * std::cos(static_cast<float>(r.lobeCount) * t) : 1.0f;
        eng::Vertex v;
        v.position = r.centre + (r.a * (r.radiusA * std::cos(t)) + r.b * (turn * r.radiusB * std::sin(t))) * swell;
        v.uv = glm::vec2(uvRect.x + du * static_cast<float>(j) / static_cast<float>(sides), uvRect.y + dv * r.v);
        v.color = glm::vec4(shade, shade, shade, 1.0f);
        return v;
    });
    // Done before the caps, whose rim vertices are copies with a flat normal, so the edges stay
    // sharp.
    part.smoothNormals();
    // Flat caps on open ends: a fan from the ring's centre, facing away from the tube.
    auto cap = [&](const TubeRing& r, int row, bool first) {
        if (r.radiusA <= 0.0f && r.radiusB <= 0.0f) return;
        glm::vec3 n = glm::normalize(glm::cross(r.a, r.b));
        // The first cap must face against the tube's direction, the last one along it.
        if ((glm::dot(n, along) > 0.0f) == first) n = -n;
        eng::Vertex c;
        c.position = r.centre;
        c.normal = n;
        const bool disc = (discCaps & (first ? 1 : 2)) != 0;
        c.uv = disc ? glm::vec2(capDisc.x, capDisc.y) : glm::vec2(uvRect.x + du * 0.5f, uvRect.y + dv * r.v);
        c.color = glm::vec4(shade, shade, shade, 1.0f);
        const auto ci = part.add(c);
        const auto ringBase = static_cast<std::uint32_t>(row * (sides + 1));
        std::vector<std::uint32_t> ring;
        for (int j = 0; j < sides; ++j) {
            eng::Vertex v = part.vertices_[ringBase + static_cast<std::uint32_t>(j)];
            v.normal = n;
            if (disc) {
                const float t = static_cast<float>(j) / static_cast<float>(sides) * 6.28318531f;
                // Minus because image y runs down: a quarter turn lands at the top of the disc.
                v.uv = glm::vec2(capDisc.x + capDisc.z * std::cos(t), capDisc.y - capDisc.w * std::sin(t));
            }
            ring.push_back(part.add(v));
        }
        for (int j = 0; j < sides; ++j) {
            const auto a = ring[static_cast<std::size_t>(j)], b = ring[static_cast<std::size_t>((j + 1) % sides)];
            const glm::vec3 fn = glm::cross(part.vertices_[a].position - c.position,
                                            part.vertices_[b].position - c.position);
            if (glm::dot(fn, n) >= 0.0f)
                part.triangle(ci, a, b);
            else
                part.triangle(ci, b, a);
        }
    };
    cap(rings.front(), 0, true);
    cap(rings.back(), rows, false);
    append(part);
}

void MeshBuilder::smoothNormals() {
    const std::size_t n = vertices_.size();
    std::vector<glm::vec3> acc(n, glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const auto a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // Unnormalised cross product: weights each face by its area.
        const glm::vec3 fn = glm::cross(vertices_[b].position - vertices_[a].position,
                                        vertices_[c].position - vertices_[a].position);
        acc[a] += fn;
        acc[b] += fn;
        acc[c] += fn;
    }
    // Weld by exact position: sort the indices and sum each run of equal positions.
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    auto less = [&](std::uint32_t l, std::uint32_t r) {
        const glm::vec3 &p = vertices_[l].position, &q = vertices_[r].position;
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        if (p.z != q.z) return p.z < q.z;
        // Breaking ties by index fixes the order in which equal positions are summed, and so the
        // rounding.
        return l < r;
    };
    std::sort(order.begin(), order.end(), less);
    for (std::size_t s = 0; s < n;) {
        std::size_t e = s + 1;
        glm::vec3 sum = acc[order[s]];
        while (e < n && vertices_[order[e]].position == vertices_[order[s]].position) sum += acc[order[e++]];
        const float len = glm::length(sum);
        // A vertex without faces, or whose faces cancel out, gets +y instead of a division by
        // zero.
        const glm::vec3 nrm = len > 0.0f ? sum / len : glm::vec3(0.0f, 1.0f, 0.0f);
        for (std::size_t k = s; k < e; ++k) vertices_[order[k]].normal = nrm;
        s = e;
    }
}

// Adds up signed tetrahedra between the origin and the triangles; for a closed mesh the sum is
// positive when they face outward. The triangle (1,0,0), (0,1,0), (0,0,1) adds 1, which becomes
// 1/6.
float MeshBuilder::signedVolume() const {
    double vol = 0.0;
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const glm::dvec3 a(vertices_[indices_[t]].position), b(vertices_[indices_[t + 1]].position),
            c(vertices_[indices_[t + 2]].position);
        vol += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(vol / 6.0);
}

// Indices shift by the vertex count from before the insert: with 10 vertices present, 2 becomes
// 12. other must be a different builder.
void MeshBuilder::append(const MeshBuilder& other) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (auto i : other.indices_) indices_.push_back(base + i);
}

void MeshBuilder::translate(glm::vec3 offset) {
    for (auto& v : vertices_) v.position += offset;
}

// Copies the lists, so the builder can go on being used.
eng::MeshPtr MeshBuilder::finish(std::string name) const {
    auto m = std::make_shared<eng::Mesh>();
    m->vertices = vertices_;
    m->indices = indices_;
    m->name = std::move(name);
    return m;
}

}  // namespace assets
