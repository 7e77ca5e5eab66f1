#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace eng {

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    return e ? main(e->world()) : nullptr;
}

Camera* Camera::main(World& world) {
    // Many things ask every frame; the answer changes only when cameras come and go. The world
    // keeps the answer, so it dies with its object and never crosses into another world.
    Ref<Camera>& cached = world.mainCameraCache();
    if (Camera* c = cached.get(); c && c->isActiveAndEnabled() && c->object().tag == "MainCamera" && c->object().inScene())
        return c;
    for (auto* c : world.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->object().tag == "MainCamera") {
            cached = c;
            return c;
        }
    return nullptr;
}

int Camera::pixelWidth() const { return engine().screen().width; }
int Camera::pixelHeight() const { return engine().screen().height; }

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 16.0f / 9.0f;
}

glm::vec3 Camera::eye() const { return transform().position() + eyeOffset; }

namespace {
// Left-handed world (+z forward, +y up, +x right) into a right-handed GL view.
glm::mat4 lookFrom(const Transform& t, glm::vec3 eye) { return glm::lookAtLH(eye, eye + t.forward(), t.up()); }
}  // namespace

glm::mat4 Camera::viewMatrix() const { return lookFrom(transform(), eye()); }

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
    // From the camera's own pose, as the inverse below: the eye offset is for the picture only.
    const glm::vec4 view = lookFrom(transform(), transform().position()) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    if (clip.w == 0.0f) return glm::vec3(0.5f, 0.5f, 0.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z);
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    return glm::vec3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

glm::vec3 Camera::viewportToWorldPoint(glm::vec3 viewport) const {
    // A point at distance z along the ray through the viewport point, measured on the forward axis.
    const float tanHalf = glm::tan(glm::radians(fieldOfView) * 0.5f);
    const float x = (viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * viewport.z;
    const float y = (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z;
    const Transform& t = transform();
    return t.position() + t.right() * x + t.up() * y + t.forward() * viewport.z;
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
    return viewportToWorldPoint(
        glm::vec3(screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z));
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    const glm::vec3 far = screenToWorldPoint(glm::vec3(screen, 1.0f));
    const glm::vec3 origin = transform().position();
    return Ray{origin, glm::normalize(far - origin)};
}

}  // namespace eng
