#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Mesh.h"

namespace assets {

/// One cross-section of a tube: an ellipse around `centre` spanned by the unit axes a and b.
struct TubeRing {
    glm::vec3 centre{0.0f};
    glm::vec3 a{1.0f, 0.0f, 0.0f};
    glm::vec3 b{0.0f, 0.0f, 1.0f};
    float radiusA = 1.0f;
    float radiusB = 1.0f;
    float v = 0.0f;      ///< texture v of the ring, 0..1 along the tube
    float lobes = 0.0f;  ///< radius swells by this fraction at `lobeCount` ridges around the ring
    int lobeCount = 0;
};

/// Collects vertices and triangles for a mesh. Triangles wind so that cross(b - a, c - a) points
/// out of the surface: clockwise seen from outside in the game's left-handed frame.
class MeshBuilder {
public:
    /// Adds a vertex with a grey `shade` as its colour (multiplied with the texture when drawn).
    std::uint32_t add(glm::vec3 position, glm::vec2 uv, float shade = 1.0f);
    std::uint32_t add(const eng::Vertex& v);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    /// (rows + 1) x (cols + 1) vertices from vertex(i, j), row-major from the returned index, and
    /// the quads between them. A row whose vertices all sit at one point is a pole and closes the
    /// surface there with a fan. Triangle (i, j), (i + 1, j), (i, j + 1) must face outward.
    std::uint32_t grid(int rows, int cols, const std::function<eng::Vertex(int i, int j)>& vertex);

    /// A closed tube through `rings` with `sides` corners around. A ring of zero radius closes that
    /// end to a point; otherwise the end gets a flat cap. Texture u runs around in u0..u1, v along
    /// the rings' v values mapped into v0..v1 (uvRect = u0, v0, u1, v1). The flat caps chosen by
    /// `discCaps` (1 the first ring's, 2 the last ring's) map onto the ellipse `capDisc` (centre u,
    /// v, radius u, v) of the texture instead.
    void tube(const std::vector<TubeRing>& rings, int sides, glm::vec4 uvRect, float shade = 1.0f,
              glm::vec4 capDisc = glm::vec4(0.0f), int discCaps = 0);

    /// Area-weighted smooth normals, shared by every vertex at the same position (texture seams
    /// and poles come out smooth).
    void smoothNormals();
    /// Appends another builder's vertices and triangles.
    void append(const MeshBuilder& other);
    /// Moves every vertex.
    void translate(glm::vec3 offset);

    /// Signed volume enclosed by the triangles (positive when they face outward).
    float signedVolume() const;

    std::vector<eng::Vertex>& vertices() { return vertices_; }
    const std::vector<eng::Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    eng::MeshPtr finish(std::string name) const;

private:
    std::vector<eng::Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace assets
