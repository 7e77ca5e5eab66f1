#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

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

    world.findObjectsOfType(renderers_);
    std::uint32_t order = 0;
    for (const Renderer* r : renderers_) {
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
        // A matrix gone bad must not break the sort's ordering (std::sort needs one that holds).
        if (std::isnan(item.depth)) item.depth = 0.0f;
        item.order = order++;
        (isTransparent(item.material->shading) ? transparent_ : opaque_).push_back(std::move(item));
    }

    // Equal keys keep creation order, so frames are repeatable: the order is the last key, which
    // makes std::sort (in place) give what a stable sort would, without its buffer.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
}

}  // namespace eng
