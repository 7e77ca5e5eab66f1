#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class SceneObject;

/// Position, rotation and scale of a scene object, relative to its parent.
/// World-space getters walk the parent chain; scenes are small and shallow.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform& child(int index) const;

    glm::vec3 localPosition() const { return localPos_; }
    glm::quat localRotation() const { return localRot_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat r);
    void setLocalScale(glm::vec3 s);

    /// World units.
    glm::vec3 position() const;
    void setPosition(glm::vec3 p);
    glm::quat rotation() const;
    void setRotation(glm::quat r);
    glm::vec3 eulerAngles() const;  ///< degrees
    void setEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;
    void setPositionAndRotation(glm::vec3 p, glm::quat r);

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;

    /// Rotate by degrees about an axis in world space.
    void rotate(glm::vec3 axisWorld, float degrees);
    void translate(glm::vec3 deltaWorld) { setPosition(position() + deltaWorld); }

    /// Counts every change of this transform or any ancestor's since start; physics uses it to
    /// notice that a body was moved by hand.
    std::uint64_t changeStamp() const;

    /// Some object somewhere got another parent: cached world matrices are made afresh.
    static void hierarchyChanged();
    /// Grows at every such change; unchanged means no object has another parent since.
    static std::uint64_t hierarchyStamp();

private:
    void touch() { ++stamp_; }
    SceneObject& owner_;
    glm::vec3 localPos_{0.0f};
    glm::quat localRot_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t stamp_ = 0;
    // The world matrix as last made, valid while changeStamp() and the hierarchy are as then
    // (stamps only grow, so for one chain of parents their sum names its state).
    mutable glm::mat4 world_{1.0f};
    mutable std::uint64_t worldStamp_ = ~std::uint64_t{0};
    mutable std::uint64_t worldHierarchy_ = 0;
};

/// Quaternion from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
glm::quat eulerDegrees(glm::vec3 degrees);
glm::vec3 toEulerDegrees(glm::quat q);

}  // namespace eng
