/*
 * Keeps an object's place in the scene tree and passes changes that reach further on to the World.
 * A new flag or component is stored before the World is told, so it finds the new state in place.
 * Re-parenting runs the other way: the World relinks, then the transform is corrected here.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(world), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    const bool parentsActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = on;
    // Under an inactive parent only the flag changes: the object was and stays inactive, so there
    // is nothing to switch.
    if (!born_ || !parentsActive) return;
    if (on)
        world_.activated(*this);
    else
        world_.deactivated(*this);
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

SceneObject* SceneObject::findChild(std::string_view childName) const {
    for (auto* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

void SceneObject::setParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, while the old parent still determines the world pose.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    world_.setParentOf(*this, newParent);
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const glm::vec3 ps = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 gives local 3; the floor keeps a parent scale of
        // 0 from dividing by zero.
        transform_.setLocalScale(scale / glm::max(ps, glm::vec3(1e-6f)));
    }
}

void SceneObject::removeComponent(Component& c) { world_.removeComponentLater(c); }

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
    // The pointer c is empty after the move, so the component is reached through the list.
    world_.attached(*components_.back());
}

}  // namespace eng
