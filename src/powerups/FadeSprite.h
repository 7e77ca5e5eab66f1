#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

/// The power-up effects' sprite fade: wait `delay` game seconds, call `afterDelay` (if any), then
/// each frame set the sprite's alpha from its start alpha towards `target` by t += dt / seconds,
/// snapping alphas of 0.1 or less to 0, and end without a last write once t reaches 1. A sprite
/// destroyed meanwhile ends the fade.
eng::Routine fadeSpriteAlpha(eng::Ref<eng::SpriteRenderer> sprite, float delay, float target, float seconds,
                             std::function<void()> afterDelay = {});

}  // namespace game
