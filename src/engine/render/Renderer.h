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
    MaterialPtr material;
    int sortingOrder = 0;  ///< among transparent surfaces, low first

    /// The triangles to draw this frame, or null for nothing.
    virtual const Mesh* drawMesh() const = 0;
    /// Object to world; world-space meshes (trails, particles) return identity.
    virtual glm::mat4 drawMatrix() const;
};

/// A mesh at its object's transform.
class MeshRenderer : public Renderer {
public:
    MeshPtr mesh;
    const Mesh* drawMesh() const override { return mesh.get(); }
};

}  // namespace eng
