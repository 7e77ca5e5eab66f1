/*
 * Runs a small state machine over animation clips and writes the current clip's pose into scene
 * objects. update() picks a triggered transition or advances time, and apply() samples the tracks
 * and resolves each path to its object. enter() only sets the state and its time, so code that
 * calls it must call apply() afterwards for the pose to show. Pending triggers are kept as hashes
 * and outlive state changes until a transition uses them, they are reset, or restart() clears
 * them.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Walks one name per round: "a/b" looks up "a", then "b" inside it. An empty path yields the root,
// and a missing child ends the walk with null, which makes apply() skip that track.
SceneObject* resolve(SceneObject& root, const std::string& path) {
    SceneObject* o = &root;
    std::size_t start = 0;
    while (o && start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        o = o->findChild(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    return o;
}

void write(SceneObject& o, AnimatedProperty p, glm::vec3 v) {
    Transform& t = o.transform();
    switch (p) {
        case AnimatedProperty::LocalScale: t.setLocalScale(v); break;
        case AnimatedProperty::AnchoredPosition:
            // Without a RectTransform the object's own z is kept, since the track supplies just x
            // and y.
            if (auto* rt = o.get<RectTransform>())
                rt->anchoredPosition = glm::vec2(v);
            else
                t.setLocalPosition(glm::vec3(v.x, v.y, t.localPosition().z));
            break;
        case AnimatedProperty::LocalPosition: t.setLocalPosition(v); break;
        case AnimatedProperty::Alpha:
            // A CanvasGroup takes precedence, so a Graphic on the same object keeps its own alpha.
            if (auto* g = o.get<CanvasGroup>())
                g->alpha = v.x;
            else if (auto* gr = o.get<Graphic>())
                gr->color.a = v.x;
            break;
        case AnimatedProperty::RotationZ:
            // Replaces the whole local rotation, so any tilt about x or y is lost.
            t.setLocalRotation(glm::angleAxis(glm::radians(v.x), glm::vec3(0.0f, 0.0f, 1.0f)));
            break;
        case AnimatedProperty::SizeDelta:
            if (auto* rt = o.get<RectTransform>()) rt->sizeDelta = glm::vec2(v);
            break;
    }
}

}  // namespace

int Animator::stringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast makes the hash the same whether char is signed or not, and the unsigned
        // multiplication wraps by design.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

const AnimatorState* Animator::state() const {
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states.size())) return nullptr;
    return &controller_->states[static_cast<std::size_t>(state_)];
}

void Animator::setController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    restart();
}

void Animator::restart() {
    triggers_.clear();
    // Stays -1 when there is no controller or it has no states; state() then returns null and
    // apply() writes nothing.
    state_ = -1;
    time_ = 0.0f;
    if (controller_ && !controller_->states.empty()) enter(0, 0.0f);
    apply();
}

void Animator::onEnable() { restart(); }

void Animator::setTrigger(int id) {
    // Each id is held once, so setting a trigger twice before an update still causes one
    // transition.
    if (!isTriggerSet(id)) triggers_.push_back(id);
}

void Animator::resetTrigger(int id) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), id), triggers_.end());
}

bool Animator::isTriggerSet(int id) const { return std::find(triggers_.begin(), triggers_.end(), id) != triggers_.end(); }

void Animator::play(int stateHash, float normalizedTime) {
    if (!controller_) return;
    const int i = controller_->stateIndexOfHash(stateHash);
    if (i < 0) return;
    enter(i, 0.0f);
    // Set after enter() because the length comes from the new state's clip: 0.5 in a 2 s clip
    // starts at 1 s.
    time_ = normalizedTime * controller_->states[static_cast<std::size_t>(i)].clip.duration();
    apply();
}

int Animator::currentStateHash() const {
    const AnimatorState* s = state();
    return s ? stringToHash(s->name) : 0;
}

std::string_view Animator::currentStateName() const {
    const AnimatorState* s = state();
    return s ? std::string_view(s->name) : std::string_view();
}

bool Animator::isInState(std::string_view stateName) const {
    const AnimatorState* s = state();
    return s && s->name == stateName;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = state();
    if (!s) return 0.0f;
    const float d = s->clip.duration();
    // An empty or zero-length clip counts as finished, so its transitions with an exit time of up
    // to 1 can fire at the next update.
    return d > 0.0f ? time_ / d : 1.0f;
}

void Animator::enter(int index, float seconds) {
    state_ = index;
    time_ = seconds;
}

void Animator::onUpdate() {
    const Time& t = engine().time();
    update(updateMode == UpdateMode::UnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void Animator::update(float seconds) {
    const AnimatorState* s = state();
    if (!s) return;
    const auto& transitions = controller_->transitions;
    const std::string& current = s->name;

    // Triggered transitions: from any state first, then from this one.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& tr : transitions) {
            // Pass 0 keeps the transitions without a source state, pass 1 those with one.
            // Transitions without a trigger are left to the exit-time loop below.
            if (tr.trigger.empty() || tr.from.empty() != (pass == 0)) continue;
            if (!tr.from.empty() && tr.from != current) continue;
            if (tr.from.empty() && !tr.canTransitionToSelf && tr.to == current) continue;
            const int id = stringToHash(tr.trigger);
            const int target = controller_->stateIndex(tr.to);
            // An unknown target is skipped before the trigger is reset, so the trigger remains
            // available to another transition.
            if (target < 0 || !isTriggerSet(id)) continue;
            resetTrigger(id);
            enter(target, 0.0f);
            apply();
            // One triggered transition per update: the new state shows its pose at time 0, this
            // step's seconds are not added, and other triggers wait for a later update.
            return;
        }

    time_ += seconds * speed * s->speed;
    // Read before enter() switches states, as the overshoot belongs to the old clip: 2.1 s into a
    // 2 s clip with exit time 1 starts the next state at 0.1 s.
    const float duration = s->clip.duration();
    for (const auto& tr : transitions) {
        if (!tr.trigger.empty() || tr.from != current || normalizedTime() < tr.exitTime) continue;
        const int target = controller_->stateIndex(tr.to);
        if (target < 0) continue;
        // Carry the overshoot so chained states keep time.
        enter(target, std::max(0.0f, time_ - tr.exitTime * duration));
        // At most one exit-time transition is taken per update, even if the carried time already
        // passes the next state's exit.
        break;
    }
    apply();
}

void Animator::apply() {
    const AnimatorState* s = state();
    if (!s) return;
    const float d = s->clip.duration();
    float t = time_;
    // Only the local copy wraps; time_ keeps growing so normalizedTime() can pass 1. At 5 s a 2 s
    // loop is sampled at 1 s, while a clip that doesn't loop holds its end pose.
    if (s->clip.loop && d > 0.0f)
        t = std::fmod(t, d);
    else
        t = std::min(t, d);
    // Tracks are written in list order, so if two drive the same property of one object, the later
    // one wins.
    for (const auto& track : s->clip.tracks)
        if (SceneObject* o = resolve(object(), track.path)) write(*o, track.property, track.sample(t));
}

}  // namespace eng
