#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/data/Mesh.h"
#include "engine/render/MeshFacing.h"
#include "engine/render/gl/GlVertexArray.h"

namespace eng::gl {

/// GPU copies of shared meshes, uploaded on first use and again when Mesh::version changes.
/// Entries whose Mesh is gone are dropped by sweep().
class GlMeshCache {
public:
    struct Uploaded {
        const GlVertexArray* buffers;
        MeshFacing facing;  ///< read off the normals at upload, for back-face culling
    };
    /// The buffers holding the mesh, uploaded if needed.
    Uploaded get(const MeshPtr& mesh);
    void sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;  // a new Mesh at a freed one's address is not this entry
        std::uint64_t version = 0;
        std::unique_ptr<GlVertexArray> buffers;
        MeshFacing facing = MeshFacing::Mixed;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace eng::gl
