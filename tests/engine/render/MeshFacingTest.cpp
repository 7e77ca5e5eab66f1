/*
 * Checks how a mesh's triangle winding is judged against its vertex normals: along them, against
 * them or mixed. An octahedron of known winding is the base; reversed, partly flipped and spoilt
 * variants of it, and an empty mesh, run through one table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshFacing.h"

namespace {

using eng::MeshFacing;

// A closed octahedron whose triangles wind along their outward normals.
eng::Mesh octahedron() {
    eng::Mesh m;
    for (int octant = 0; octant < 8; ++octant) {
        const glm::vec3 s(octant & 1 ? -1 : 1, octant & 2 ? -1 : 1, octant & 4 ? -1 : 1);
        glm::vec3 a(s.x, 0, 0), b(0, s.y, 0), c(0, 0, s.z);
        // Mirroring an odd number of axes turns the winding round. For s = (-1, 1, 1) the product
        // is -1, and swapping b and c makes the face wind outward again.
        if (s.x * s.y * s.z < 0) std::swap(b, c);
        const glm::vec3 n = glm::normalize(s);
        // Faces share no vertices, which gives each its own flat normal: 8 * 3 = 24 vertices.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (glm::vec3 p : {a, b, c}) m.vertices.push_back({p, n, {0, 0}, glm::vec4(1.0f)});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

eng::Mesh reversed(eng::Mesh m) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
    return m;
}

TEST(MeshFacing, ReadsTheWindingOffTheNormals) {
    eng::Mesh flatNormals = octahedron();
    // Four faces look towards -z and four towards +z, so half agree with this normal and half do
    // not.
    for (auto& v : flatNormals.vertices) v.normal = {0, 0, -1};  // the Vertex default: never set
    eng::Mesh broken = octahedron();
    // The last valid index is 23.
    broken.indices.back() = 99;
    eng::Mesh halfFlipped = octahedron();
    std::swap(halfFlipped.indices[1], halfFlipped.indices[2]);  // one face of eight: 12 % disagree

    struct Case {
        const char* name;
        eng::Mesh mesh;
        MeshFacing expected;
    };
    const Case cases[] = {
        {"outward winding", octahedron(), MeshFacing::AlongNormals},
        {"inward winding", reversed(octahedron()), MeshFacing::AgainstNormals},
        {"normals never set", flatNormals, MeshFacing::Mixed},
        {"one face the other way", halfFlipped, MeshFacing::Mixed},
        {"index out of range", broken, MeshFacing::Mixed},
        {"empty", eng::Mesh{}, MeshFacing::Mixed},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::facingOf(c.mesh), c.expected) << c.name;
}

}  // namespace
