#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// Triangles in object space. Renderers re-upload when `version` changes.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle
    std::string name;
    std::uint64_t version = 1;

    /// Smallest box around the vertices.
    void bounds(glm::vec3& min, glm::vec3& max) const;
    void markChanged() { ++version; }
};
using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace eng
