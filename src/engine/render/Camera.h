#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Image.h"

namespace eng {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
};

/// A perspective camera looking along its object's forward (+z) axis. Screen points are in window
/// pixels with the origin at the bottom left (as the game code expects), z the distance from the camera.
class Camera : public Component {
public:
    float fieldOfView = 40.0f;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.05f, 0.05f, 0.08f, 1.0f};
    /// A displacement of the eye alone (world units), for shakes: what is drawn moves, but mapping
    /// a screen point to the world keeps the camera's own pose, so a shake never moves a cut.
    glm::vec3 eyeOffset{0.0f};

    /// The first enabled camera tagged "MainCamera" of the running engine's world, or null.
    static Camera* main();
    /// The same in this world; for code that has the world (or its engine) at hand.
    static Camera* main(World& world);

    float aspect() const;
    /// Where the picture is seen from: the camera's position plus the eye offset.
    glm::vec3 eye() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    /// z is the distance in front of the camera along its forward axis.
    glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 worldToViewportPoint(glm::vec3 world) const;  ///< x, y in 0..1
    glm::vec3 viewportToWorldPoint(glm::vec3 viewport) const;
    Ray screenPointToRay(glm::vec2 screen) const;

    int pixelWidth() const;
    int pixelHeight() const;
};

}  // namespace eng
