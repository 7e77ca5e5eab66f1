#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class SceneObject;
class Transform;
class World;
class Engine;
class Collider;

/// The kinds of component the engine's per-frame walks pick out (the UI's, over every canvas),
/// so that they tell them apart without a cast. The base class of a kind names it in its
/// constructor; everything else is Other.
enum class ComponentKind : unsigned char { Other, Graphic, Selectable, CanvasGroup };

/// A behaviour attached to a scene object. The engine calls the hooks in the order written
/// down in Engine.cpp; the game overrides the ones it needs.
class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    ComponentKind kind() const { return kind_; }
    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    Engine& engine() const;

    /// The component's own switch; hooks run only while it and its object are active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }
    bool hasStarted() const { return started_; }

    // Delayed calls of this component's own methods, by name. Delays and periods are seconds of
    // game time. They survive deactivation; destroying the component drops them.
    void invoke(std::string_view name, float delay, std::function<void()> fn);
    void invokeRepeating(std::string_view name, float delay, float period, std::function<void()> fn);
    void cancelInvoke();
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    /// Starts a timed routine; it runs at once up to its first wait. Deactivating the object stops it.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    explicit Component(ComponentKind kind) : kind_(kind) {}

    friend class SceneObject;
    friend class World;
    friend class Engine;

    virtual void onCreate() {}       ///< first time the object is active in the scene
    virtual void onEnable() {}       ///< each time the component becomes active and enabled
    virtual void onDisable() {}      ///< each time it stops being active and enabled
    virtual void onStart() {}        ///< once, before the first onUpdate
    virtual void onUpdate() {}       ///< every frame
    virtual void onFixedUpdate() {}  ///< every physics step (0.02 s of game time)
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onDestroy() {}  ///< when destroyed, if onCreate ran
    /// A copy of a recycled template is put away after its destroy hooks, to be handed out again
    /// as if new: put back what its life changed beyond what the engine resets (object poses, active
    /// flags, layers and component switches as the recipe left them).
    virtual void onRecycle() {}

private:
    SceneObject* object_ = nullptr;
    ComponentKind kind_ = ComponentKind::Other;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;     // onEnable ran and onDisable has not
    bool removed_ = false;  // destroy pending
    std::size_t liveSlot_ = 0;
};

}  // namespace eng
