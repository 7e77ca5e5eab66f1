/*
 * Reads the eye position and axes off the main camera for camera-facing meshes, keeping that
 * camera in the caller's cache between calls.
 */
#include "engine/effects/ViewBasis.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace eng {

ViewBasis ViewBasis::current(Ref<Camera>& cache) {
    const Camera* cam = cache.get();
    // The tag is checked on each call, so a cached camera that lost it is looked up anew.
    if (!cam || !cam->isActiveAndEnabled() || cam->object().tag != "MainCamera") {
        cache = Camera::main();
        cam = cache.get();
    }
    ViewBasis b;
    if (cam) {
        const Transform& t = cam->transform();
        b.eye = cam->eye();
        b.right = t.right();
        b.up = t.up();
        b.forward = t.forward();
    }
    return b;
}

glm::vec3 ViewBasis::toEye(glm::vec3 p) const {
    const glm::vec3 d = eye - p;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : -forward;
}

}  // namespace eng
