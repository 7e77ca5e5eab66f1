#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class World;
struct CopyRecord;

/// An object of the running scene: name, tag, layer, active flag, parent and children,
/// a transform and components. Owned by its World.
class SceneObject : public Lifetime {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// It and all of its parents are active.
    bool activeInHierarchy() const;
    void setActive(bool on);
    /// In the scene (built and not destroyed); objects still being assembled by a recipe are not.
    bool inScene() const { return born_ && !destroyPending_; }
    bool destroyPending() const { return destroyPending_; }

    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;
    const std::vector<SceneObject*>& children() const { return children_; }
    /// Re-parents; keeps the world pose when worldPositionStays.
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    SceneObject* findChild(std::string_view childName) const;

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Destroys a component at the end of the frame.
    void removeComponent(Component& c);

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
        return nullptr;
    }
    /// The first component of a kind, as get<T> finds the first T; no cast, for walks done every frame.
    Component* firstOfKind(ComponentKind kind) const {
        for (auto& c : components_)
            if (c->kind() == kind && !c->removed_) return c.get();
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        appendAll(out);
        return out;
    }
    /// Every T on this object, appended to `out`.
    template <class T>
    void appendAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
    }
    /// First T on this object or its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    /// First T on this object or its ancestors.
    template <class T>
    T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        appendAll(out);
        for (auto* ch : children_) ch->collect<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c);

    World& world_;
    Transform transform_;
    bool activeSelf_ = true;
    bool born_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
    bool doomed_ = false;         // being freed by World::freeTree
    bool moving_ = false;         // kept, still to leave World::objects_
    std::size_t keptSlot_ = 0;    // index in World::keptObjects_ while there
    CopyRecord* copy_ = nullptr;  // of a recycled template's copy this object belongs to
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
