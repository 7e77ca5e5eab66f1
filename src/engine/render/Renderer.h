#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Mesh.h"
#include "engine/render/Material.h"

namespace eng {

/// Anything that draws in the 3D scene: a mesh with a material and a model matrix. The render
/// back end draws every active, enabled Renderer each frame; the null back end draws nothing,
/// so headless tests read the same component state.
class Renderer : public Component {
public:
    MaterialPtr material;  ///< null: plain white Lit
    int sortingOrder = 0;  ///< among transparent surfaces, low first

    /// The triangles to draw this frame, or null for nothing.
    virtual const Mesh* drawMesh() const = 0;
    /// Object to world; world-space meshes (trails, particles) return identity.
    virtual glm::mat4 drawMatrix() const;
    /// Replaces the material's "_MainTex" for this renderer (a sprite's texture); null keeps it.
    virtual TexturePtr drawTexture() const { return nullptr; }
    /// The mesh as a shared asset the back end may keep on the GPU, uploaded again only when its
    /// version changes. Null for meshes the component rebuilds (trails, particles, sprites):
    /// those are streamed every frame and batched with others of the same material.
    virtual MeshPtr sharedMesh() const { return nullptr; }
};

/// A mesh at its object's transform.
class MeshRenderer : public Renderer {
public:
    MeshPtr mesh;
    const Mesh* drawMesh() const override { return mesh.get(); }
    MeshPtr sharedMesh() const override { return mesh; }
};

}  // namespace eng
