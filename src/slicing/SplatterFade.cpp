#include "slicing/SplatterFade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void SplatterFade::onStart() {
    splatterQuadRenderer = object().getInChildren<eng::Renderer>();
    world().destroy(object(), timeBeforeFadeStarts + 2.0f);
    // A splatter that vanished at once would look like a glitch: fade it over its last 2 s.
    startRoutine(Fade(timeBeforeFadeStarts, 0.0f, 2.0f));
}

eng::Routine SplatterFade::Fade(float initFadeDelay, float aValue, float aTime) {
    co_await eng::waitSeconds(initFadeDelay);
    // Only a sprite's own colour fades: a material may be shared by every splatter.
    const eng::Ref<eng::SpriteRenderer> sprite = dynamic_cast<eng::SpriteRenderer*>(splatterQuadRenderer);
    if (!sprite) co_return;
    const float start = sprite->color.a;
    float t = 0.0f;
    while (t < 1.0f && sprite) {
        sprite->color.a = start + (aValue - start) * std::clamp(t, 0.0f, 1.0f);
        co_await eng::nextFrame();
        t += engine().time().deltaTime() / aTime;
    }
}

}  // namespace game
