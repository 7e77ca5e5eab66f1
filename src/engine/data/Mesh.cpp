/*
 * Computes a mesh's bounding box from all its vertices, whether or not an index uses them.
 */
#include "engine/data/Mesh.h"

namespace eng {

void Mesh::bounds(glm::vec3& min, glm::vec3& max) const {
    if (vertices.empty()) {
        min = max = glm::vec3(0.0f);
        return;
    }
    min = max = vertices[0].position;
    for (const auto& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

}  // namespace eng
