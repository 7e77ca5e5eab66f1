#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// The middle of a streamed mesh's box (object space). Shared meshes sort by their object's origin:
// good enough for front-to-back, and it spares a pass over their vertices every frame.
glm::vec3 streamedCentre(const Mesh& mesh) {
    glm::vec3 lo, hi;
    mesh.bounds(lo, hi);
    return (lo + hi) * 0.5f;
}

}  // namespace

const Material& RenderQueue::fallbackMaterial() {
    static const Material m = [] {
        Material mat;
        mat.name = "Default-Lit";
        return mat;
    }();
    return m;
}

void RenderQueue::build(const World& world, const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();

    for (const Renderer* r : world.findObjectsOfType<Renderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const Mesh* mesh = r->drawMesh();
        if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) continue;

        DrawItem item;
        item.renderer = r;
        item.mesh = mesh;
        item.shared = r->sharedMesh();
        if (item.shared.get() != mesh) item.shared = nullptr;
        item.material = r->material ? r->material.get() : &fallbackMaterial();
        // A blended surface of alpha 0 changes no pixel (the shaders multiply by the colour).
        if (isTransparent(item.material->shading) && item.material->color.a <= 0.0f) continue;
        item.texture = r->drawTexture();
        if (!item.texture) item.texture = item.material->mainTexture;
        item.model = r->drawMatrix();
        const glm::vec3 centre = item.shared ? glm::vec3(0.0f) : streamedCentre(*mesh);
        item.depth = glm::dot(glm::vec3(item.model * glm::vec4(centre, 1.0f)) - eye, forward);
        (isTransparent(item.material->shading) ? transparent_ : opaque_).push_back(std::move(item));
    }

    // Stable sorts: equal keys keep creation order, so frames are repeatable.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.depth > b.depth;
    });
}

}  // namespace eng
