/*
 * Gives a component its way to its object, world and engine, and hands delayed calls and routines
 * to the engine's scheduler, which is told which component owns them. No timing state is kept
 * here. Apart from setEnabled(), these methods follow object_ unchecked, so the component must
 * already be attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
Engine& Component::engine() const { return object_->world().engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Outside an active scene object, or before creation, only the flag changes and no hook runs.
    // Below, live_ keeps enabling and disabling paired.
    if (!object_ || !object_->inScene() || !object_->activeInHierarchy() || !created_) return;
    if (on && !live_)
        world().enableComponent(*this);
    else if (!on && live_)
        world().disableComponent(*this);
}

void Component::invoke(std::string_view name, float delay, std::function<void()> fn) {
    // The period of 0.0 is what sets a single call apart from invokeRepeating().
    engine().scheduler().invoke(*this, name, delay, 0.0, std::move(fn));
}

void Component::invokeRepeating(std::string_view name, float delay, float period, std::function<void()> fn) {
    engine().scheduler().invoke(*this, name, delay, period, std::move(fn));
}

void Component::cancelInvoke() { engine().scheduler().cancelCalls(*this); }
void Component::cancelInvoke(std::string_view name) { engine().scheduler().cancelCalls(*this, name); }
bool Component::isInvoking(std::string_view name) const { return engine().scheduler().isInvoking(*this, name); }
bool Component::isInvoking() const { return engine().scheduler().isInvoking(*this); }

RoutineHandle Component::startRoutine(Routine routine) { return engine().scheduler().start(*this, std::move(routine)); }
void Component::stopRoutine(RoutineHandle handle) { engine().scheduler().stop(handle); }
void Component::stopAllRoutines() { engine().scheduler().stopAll(*this); }

}  // namespace eng
