/*
 * Owns a vertex buffer, an index buffer and the vertex array that ties them to the attribute
 * layout. The layout is recorded once at construction, so upload() only replaces buffer contents
 * and bind() is enough before an indexed draw of indexCount() indices.
 */
#include "engine/render/gl/GlVertexArray.h"

#include "engine/render/gl/GlApi.h"

#include <cstddef>

namespace eng::gl {

namespace {
// With a buffer bound, GL reads the attribute pointer as a byte offset into it.
const void* fieldOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GlVertexArray::GlVertexArray() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer captures the buffer bound here, so this must come first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, fieldOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, fieldOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, fieldOffset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, fieldOffset(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

GlVertexArray::~GlVertexArray() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void GlVertexArray::upload(const Vertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                           std::size_t indexCount, bool streamed) {
    const GLenum usage = streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // The index buffer binding belongs to the vertex array, so binding it selects ibo_ for the
    // second glBufferData; the vertex buffer needs its own bind.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices, usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices, usage);
    indexCount_ = indexCount;
}

void GlVertexArray::bind() const { glBindVertexArray(vao_); }

}  // namespace eng::gl
