/*
 * Sums each triangle's area by how its cross product agrees with its corner normals, and reads the
 * mesh's winding off the totals. An index past the vertices ends the vote at once as Mixed.
 */
#include "engine/render/MeshFacing.h"

namespace eng {

MeshFacing facingOf(const Mesh& mesh) {
    const std::size_t n = mesh.vertices.size();
    double along = 0.0, against = 0.0, sideways = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) return MeshFacing::Mixed;
        const Vertex &a = mesh.vertices[i0], &b = mesh.vertices[i1], &c = mesh.vertices[i2];
        const glm::vec3 g = glm::cross(b.position - a.position, c.position - a.position);
        const glm::vec3 normal = a.normal + b.normal + c.normal;
        // Twice the triangle's area, which does no harm because only ratios of the sums are
        // compared.
        const float area = glm::length(g);
        const float len = glm::length(normal);
        if (area <= 0.0f || len <= 0.0f) continue;
        const float cosine = glm::dot(g, normal) / (area * len);
        if (cosine > 0.1f)
            along += area;
        else if (cosine < -0.1f)
            against += area;
        else
            sideways += area;  // normals across the face: no vote, and less certainty
    }
    const double total = along + against + sideways;
    // Without this, an empty mesh would pass the next test as 0 >= 0.
    if (total <= 0.0) return MeshFacing::Mixed;
    // Sums of 96, 2 and 2 pass (96 >= 95); 90 and 10 give Mixed.
    if (along >= 0.95 * total) return MeshFacing::AlongNormals;
    if (against >= 0.95 * total) return MeshFacing::AgainstNormals;
    return MeshFacing::Mixed;
}

}  // namespace eng
