#include "slicing/SliceFlash.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void SliceFlash::onStart() {
    if (auto* s = object().getInChildren<eng::SpriteRenderer>()) {
        startAlpha_ = s->color.a;
        startLength_ = s->transform().localScale().x;
    }
    world().destroy(object(), lifetime);
}

void SliceFlash::onRecycle() {
    // The streak's length comes back with its object's pose; its fade is this component's own.
    if (!hasStarted()) return;  // never touched it
    if (auto* s = object().getInChildren<eng::SpriteRenderer>(true)) s->color.a = startAlpha_;
    age_ = 0.0f;
}

void SliceFlash::onUpdate() {
    age_ += engine().time().deltaTime();
    const float t = std::clamp(age_ / lifetime, 0.0f, 1.0f);
    auto* sprite = object().getInChildren<eng::SpriteRenderer>();
    if (!sprite) return;
    // The streak's own x is its length, whichever way it is turned.
    glm::vec3 s = sprite->transform().localScale();
    s.x = startLength_ * (1.0f + (stretch - 1.0f) * t);
    sprite->transform().setLocalScale(s);
    sprite->color.a = startAlpha_ * (1.0f - t) * (1.0f - t);
}

}  // namespace game
