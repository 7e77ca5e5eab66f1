#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace eng {

class Camera;

/// Where the main camera sits and how it is turned, for meshes that face it (trails, particles).
/// Without a main camera: the default view from (0, 0, -80) along +z.
struct ViewBasis {
    glm::vec3 eye{0.0f, 0.0f, -80.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};

    /// The basis of eng::Camera::main(), or the default view. `cache` keeps the camera found last
    /// time, so a frame in steady state searches (and allocates) nothing.
    static ViewBasis current(Ref<Camera>& cache);
    /// Unit vector from p towards the eye (the negated forward axis when p is at the eye).
    glm::vec3 toEye(glm::vec3 p) const;
};

}  // namespace eng
