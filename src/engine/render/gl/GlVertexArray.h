#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/data/Mesh.h"

namespace eng::gl {

/// Vertex and index buffers of eng::Vertex with 32-bit indices, and the vertex array that binds
/// them (position 0, normal 1, uv 2, colour 3).
class GlVertexArray {
public:
    GlVertexArray();
    ~GlVertexArray();
    GlVertexArray(const GlVertexArray&) = delete;
    GlVertexArray& operator=(const GlVertexArray&) = delete;

    /// Replaces the contents. `streamed`: rewritten every frame (the driver may hand out fresh
    /// storage rather than wait for the GPU to finish reading the old).
    void upload(const Vertex* vertices, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount,
                bool streamed);
    void bind() const;
    std::size_t indexCount() const { return indexCount_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t indexCount_ = 0;
};

}  // namespace eng::gl
