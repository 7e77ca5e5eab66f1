/*
 * Fades a sprite's alpha as a routine, testing the sprite reference again after each wait because
 * the sprite may have been destroyed in between.
 */
#include "powerups/FadeSprite.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

eng::Routine fadeSpriteAlpha(eng::Ref<eng::SpriteRenderer> sprite, float delay, float target, float seconds,
                             std::function<void()> afterDelay) {
    co_await eng::waitSeconds(delay);
    // Runs before the sprite test, so the callback fires even when there is no sprite to fade.
    if (afterDelay) afterDelay();
    if (!sprite) co_return;
    // Read after the delay, so a fade queued behind another starts from the alpha that one left.
    const eng::Color start = sprite->color;
    float t = 0.0f;
    for (;;) {
        eng::Color c = start;
        c.a = start.a + (target - start.a) * std::clamp(t, 0.0f, 1.0f);
        // The loop ends without writing the target, so this is what brings a fade-out to full
        // transparency: at t = 0.95 from 1 to 0, the 0.05 left becomes 0.
        if (c.a <= 0.1f) c.a = 0.0f;
        sprite->color = c;
        co_await eng::nextFrame();
        if (!sprite) co_return;
        t += seconds > 0.0f ? sprite->engine().time().deltaTime() / seconds : 1.0f;
        if (t >= 1.0f) co_return;
    }
}

}  // namespace game
