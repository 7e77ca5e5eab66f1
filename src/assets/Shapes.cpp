/*
 * Generates simple meshes, each in a local MeshBuilder whose finish() result is returned, so calls
 * share no state. The quad and cube place corners by hand with flat normals, the sphere uses
 * grid() and then smoothNormals(), and the capsule and cylinder pass rings, ordered bottom to top,
 * to tube(). On the quad, sphere and ring shapes, texture v runs from 0 at the top to 1 at the
 * bottom.
 */
#include "assets/Shapes.h"

#include <cmath>

#include "assets/MeshBuilder.h"

namespace assets::shapes {

namespace {
constexpr float kPi = 3.14159265f;
}

eng::MeshPtr quad(float width, float height) {
    MeshBuilder b;
    const float x = width * 0.5f, y = height * 0.5f;
    auto v = [&](float px, float py, float u, float vv) {
        eng::Vertex vert;
        vert.position = glm::vec3(px, py, 0.0f);
        vert.normal = glm::vec3(0.0f, 0.0f, -1.0f);
        vert.uv = glm::vec2(u, vv);
        return b.add(vert);
    };
    const auto tl = v(-x, y, 0, 0), tr = v(x, y, 1, 0), br = v(x, -y, 1, 1), bl = v(-x, -y, 0, 1);
    // cross(tr - tl, br - tl) points to -z, matching the normal set above.
    b.triangle(tl, tr, br);
    b.triangle(tl, br, bl);
    return b.finish("shape/quad");
}

eng::MeshPtr sphere(float radius, int rows, int cols) {
    MeshBuilder b;
    b.grid(rows, cols, [&](int i, int j) {
        const float th = kPi * static_cast<float>(i) / static_cast<float>(rows);
        // j % cols puts the last column exactly on the first, so smoothNormals(), which matches
        // positions, leaves no seam; u below uses the plain j and still reaches 1.
        const float ph = 2.0f * kPi * static_cast<float>(j % cols) / static_cast<float>(cols);
        // Pole rows are set exactly, since sin of the rounded kPi is not quite 0 and grid() needs
        // the whole row at one point.
        const float s = (i == 0 || i == rows) ? 0.0f : std::sin(th);
        const float c = i == 0 ? 1.0f : (i == rows ? -1.0f : std::cos(th));
        eng::Vertex v;
        v.normal = glm::vec3(s * std::sin(ph), c, s * std::cos(ph));
        v.position = v.normal * radius;
        v.uv = glm::vec2(static_cast<float>(j) / static_cast<float>(cols), static_cast<float>(i) / static_cast<float>(rows));
        return v;
    });
    b.smoothNormals();
    return b.finish("shape/sphere");
}

eng::MeshPtr capsule(float radius, float height, int sides) {
    MeshBuilder b;
    std::vector<TubeRing> rings;
    // With 16 sides half is 5, and the inclusive loops make 6 rings per end, pole included.
    const int half = sides / 4 + 1;  // rings per round end
    // A height below twice the radius clamps to 0, which leaves a sphere of the full radius,
    // taller than asked.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    for (int k = 0; k <= half; ++k) {  // bottom end, pole first
        const float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(half);
        rings.push_back({glm::vec3(0, -straight + radius * std::sin(a), 0),
                         {1, 0, 0},
                         {0, 0, 1},
                         k == 0 ? 0.0f : radius * std::cos(a),
                         k == 0 ? 0.0f : radius * std::cos(a),
                         0.0f});
    }
    for (int k = 0; k <= half; ++k) {  // top end, pole last
        const float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(half);
        rings.push_back({glm::vec3(0, straight + radius * std::sin(a), 0),
                         {1, 0, 0},
                         {0, 0, 1},
                         k == half ? 0.0f : radius * std::cos(a),
                         k == half ? 0.0f : radius * std::cos(a),
                         0.0f});
    }
    const float total = 2.0f * (straight + radius);
    // v waits until the total length is known: radius 0.5 and height 2 give total 2, so y = -1
    // maps to 1 and y = 1 to 0.
    for (auto& r : rings) r.v = 1.0f - (r.centre.y + straight + radius) / total;
    b.tube(rings, sides, glm::vec4(0, 0, 1, 1));
    return b.finish("shape/capsule");
}

eng::MeshPtr cylinder(float radius, float height, int sides) {
    MeshBuilder b;
    // Both radii are non-zero, so tube() closes each end with a flat cap.
    b.tube({{glm::vec3(0, -height * 0.5f, 0), {1, 0, 0}, {0, 0, 1}, radius, radius, 1.0f},
            {glm::vec3(0, height * 0.5f, 0), {1, 0, 0}, {0, 0, 1}, radius, radius, 0.0f}},
           sides, glm::vec4(0, 0, 1, 1));
    return b.finish("shape/cylinder");
}

eng::MeshPtr cube(float size) {
    MeshBuilder b;
    const float h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face with cross(right, down) = -n, so (tl, br, tr) winds outward.
        const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // up must not be parallel to n or this cross product would be zero, hence the z axis for
        // the top and bottom faces.
        const glm::vec3 right = glm::cross(up, n);
        const glm::vec3 down = -up;
        auto v = [&](float sx, float sy, float u, float vv) {
            eng::Vertex vert;
            vert.position = (n + right * sx + down * sy) * h;
            vert.normal = n;
            vert.uv = glm::vec2(u, vv);
            return b.add(vert);
        };
        // Each face adds its own four corners, 24 in all, so normals stay flat and edges hard.
        const auto tl = v(-1, -1, 0, 0), tr = v(1, -1, 1, 0), br = v(1, 1, 1, 1), bl = v(-1, 1, 0, 1);
        b.triangle(tl, br, tr);
        b.triangle(tl, bl, br);
    }
    return b.finish("shape/cube");
}

}  // namespace assets::shapes
