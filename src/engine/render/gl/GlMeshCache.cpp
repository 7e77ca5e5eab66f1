/*
 * Keeps GPU buffers and a facing for each shared mesh, refreshed when its version changes. Entries
 * don't keep meshes alive; sweep() drops those whose mesh is gone, and with them the buffers that
 * get() handed out.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng::gl {

GlMeshCache::Uploaded GlMeshCache::get(const MeshPtr& mesh) {
    Entry& e = entries_[mesh.get()];
    // A new mesh can reuse a dead one's address, so the key alone doesn't prove identity.
    if (e.owner.lock() != mesh) {
        e.owner = mesh;
        e.version = 0;
    }
    if (!e.buffers) e.buffers = std::make_unique<GlVertexArray>();
    if (e.version != mesh->version) {
        const std::size_t n = mesh->vertices.size();
        const bool valid = std::none_of(mesh->indices.begin(), mesh->indices.end(), [n](std::uint32_t i) { return i >= n; });
        if (!valid) log("renderer: mesh '" + mesh->name + "' has an index past its vertices; not drawn");
        // An index past the vertices would read outside the buffer on the GPU: upload no triangles.
        e.buffers->upload(mesh->vertices.data(), n, mesh->indices.data(), valid ? mesh->indices.size() : 0, false);
        // Recorded for an invalid mesh too, so its message is logged once per version, not every
        // frame.
        e.version = mesh->version;
        e.facing = facingOf(*mesh);
    }
    return Uploaded{e.buffers.get(), e.facing};
}

void GlMeshCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.owner.expired() ? entries_.erase(it) : std::next(it);
}

}  // namespace eng::gl
