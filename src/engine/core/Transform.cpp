/*
 * Stores position, rotation and scale relative to the parent and derives world values by recursing
 * up the chain of owning objects. World-space setters convert into the parent's space and end in
 * the local setters, which bump this transform's stamp. Nothing is pushed down to children:
 * worldMatrix() notices a changed ancestor by comparing stamps when it is next asked.
 */
#include "engine/core/Transform.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/SceneObject.h"

namespace eng {

namespace {
// Starts at 1 while worldHierarchy_ starts at 0, so a new transform's first worldMatrix() call
// cannot match its empty cache.
std::atomic<std::uint64_t> hierarchyGeneration{1};
}  // namespace

void Transform::hierarchyChanged() { hierarchyGeneration.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t Transform::hierarchyStamp() { return hierarchyGeneration.load(std::memory_order_relaxed); }

Transform* Transform::parent() const {
    auto* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return owner_.childCount(); }

Transform& Transform::child(int index) const { return owner_.child(index)->transform(); }

void Transform::setLocalPosition(glm::vec3 p) {
    localPos_ = p;
    touch();
}
void Transform::setLocalRotation(glm::quat r) {
    localRot_ = glm::normalize(r);
    touch();
}
void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    touch();
}

glm::mat4 Transform::localMatrix() const {
    // Translation * rotation * scale: a point is scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPos_);
    m *= glm::mat4_cast(localRot_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const {
    const std::uint64_t stamp = changeStamp();
    const std::uint64_t hierarchy = hierarchyGeneration.load(std::memory_order_relaxed);
    // The stamp sum alone is ambiguous: own 2 under a parent at 3 gives 5, and so does another
    // parent at 3. The hierarchy counter tells them apart.
    if (stamp == worldStamp_ && hierarchy == worldHierarchy_) return world_;
    const Transform* p = parent();
    world_ = p ? p->worldMatrix() * localMatrix() : localMatrix();
    worldStamp_ = stamp;
    worldHierarchy_ = hierarchy;
    return world_;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPos_) : localPos_;
}

void Transform::setPosition(glm::vec3 p) {
    const Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRot_) : localRot_;
}

void Transform::setRotation(glm::quat r) {
    const Transform* p = parent();
    // Solves world = parent * local for local: under a parent turned 90 degrees about y, a wanted
    // 120 is stored as 30.
    setLocalRotation(p ? glm::inverse(p->rotation()) * r : r);
}

glm::vec3 Transform::eulerAngles() const { return toEulerDegrees(rotation()); }
void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(eulerDegrees(degrees)); }

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat r) {
    setPosition(p);
    setRotation(r);
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const { return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f)); }

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    // Needs an invertible matrix, so no scale along the chain may be 0.
    return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::rotate(glm::vec3 axisWorld, float degrees) {
    // A zero axis has no direction, and normalizing it would give NaN.
    if (glm::length(axisWorld) <= 0.0f) return;
    setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(axisWorld)) * rotation());
}

std::uint64_t Transform::changeStamp() const {
    const Transform* p = parent();
    return stamp_ + (p ? p->changeStamp() : 0);
}

glm::quat eulerDegrees(glm::vec3 d) {
    // z first, then x, then y: q = qy * qx * qz
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 toEulerDegrees(glm::quat q) {
    float x = 0, y = 0, z = 0;
    // Must extract in the order eulerDegrees() composes, or angles would not survive a round trip.
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // Negative angles are wrapped, so -90 reads as 270.
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0.0f) d[i] += 360.0f;
    return d;
}

}  // namespace eng
