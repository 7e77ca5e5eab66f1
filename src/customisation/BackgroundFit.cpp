#include "customisation/BackgroundFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

glm::vec2 BackgroundFit::coveringScale() const {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera || pictureAspect.x <= 0.0f || pictureAspect.y <= 0.0f) return glm::vec2(1.0f);
    const eng::Transform& eye = camera->transform();
    const float depth = glm::dot(transform().position() - eye.position(), eye.forward());
    if (depth <= 0.0f) return glm::vec2(1.0f);
    // What the camera sees at the surface's depth, world units, and the margin around it.
    const float viewHeight = 2.0f * depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const glm::vec2 wanted = glm::vec2(viewHeight * camera->aspect(), viewHeight) + 2.0f * margin;
    // The picture keeps its shape: the side that needs more sets the size.
    const float k = std::max(wanted.x / pictureAspect.x, wanted.y / pictureAspect.y);
    return pictureAspect * k;
}

void BackgroundFit::fit() {
    const glm::vec2 s = coveringScale();
    const glm::vec3 now = transform().localScale();
    if (now.x != s.x || now.y != s.y) transform().setLocalScale({s.x, s.y, now.z});
}

}  // namespace game
