/*
 * Runs the tint's cross-fades and turns layout-space shapes into window-space quads. Colour and
 * alpha fade separately but share tint_, each writing only its own channels, so they can overlap
 * with different lengths and clocks. onUpdate advances them, drawColor reads the result, and
 * pushRect hands its corners to pushQuad.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/UiFrame.h"

namespace eng {

void Graphic::crossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
    if (seconds <= 0.0f) {
        alphaFade_.running = false;
        tint_.a = alpha;
        return;
    }
    // Starting from the current alpha lets a new fade take over a running one without a jump.
    alphaFade_ = Fade{true, ignoreTimeScale, glm::vec4(tint_.a), glm::vec4(alpha), seconds, 0.0f};
}

void Graphic::crossFadeColor(Color target, float seconds, bool ignoreTimeScale, bool useAlpha) {
    if (useAlpha) crossFadeAlpha(target.a, seconds, ignoreTimeScale);
    if (seconds <= 0.0f) {
        rgbFade_.running = false;
        // Alpha is carried over, as the call above may just have set it or a separate alpha fade
        // may be moving it.
        tint_ = Color(glm::vec3(target), tint_.a);
        return;
    }
    rgbFade_ = Fade{true, ignoreTimeScale, tint_, target, seconds, 0.0f};
}

void Graphic::setTint(Color c) {
    rgbFade_.running = alphaFade_.running = false;
    tint_ = c;
}

Color Graphic::drawColor(float groupAlpha) const { return color * tint_ * Color(1.0f, 1.0f, 1.0f, groupAlpha); }

// Clearing the flag tells onUpdate to use a factor of 1, so a late frame cannot overshoot: with
// 0.016 s frames, a 0.1 s fade ends on the seventh, at 0.112 s.
void Graphic::step(Fade& f, float dt, float dtReal) {
    f.elapsed += f.realTime ? dtReal : dt;
    if (f.elapsed >= f.seconds) f.running = false;
}

void Graphic::onUpdate() {
    if (!rgbFade_.running && !alphaFade_.running) return;
    const Time& t = engine().time();
    const float dt = t.deltaTime(), dtReal = t.unscaledDeltaTime();
    if (rgbFade_.running) {
        step(rgbFade_, dt, dtReal);
        const float k = rgbFade_.running ? rgbFade_.elapsed / rgbFade_.seconds : 1.0f;
        const glm::vec4 c = rgbFade_.from + (rgbFade_.to - rgbFade_.from) * k;
        tint_ = Color(glm::vec3(c), tint_.a);
    }
    if (alphaFade_.running) {
        step(alphaFade_, dt, dtReal);
        const float k = alphaFade_.running ? alphaFade_.elapsed / alphaFade_.seconds : 1.0f;
        tint_.a = alphaFade_.from.a + (alphaFade_.to.a - alphaFade_.from.a) * k;
    }
}

void Graphic::pushRect(DrawList2D& out, const UiFrame& frame, glm::vec4 r, glm::vec4 uv, Color c,
                       const TexturePtr& texture) {
    // Layout y points up while v points down, so the top edge, r.y + r.w, pairs with uv.y.
    pushQuad(out, frame,
             {glm::vec2(r.x, r.y + r.w), glm::vec2(r.x + r.z, r.y + r.w), glm::vec2(r.x + r.z, r.y), glm::vec2(r.x, r.y)},
             {glm::vec2(uv.x, uv.y), glm::vec2(uv.x + uv.z, uv.y), glm::vec2(uv.x + uv.z, uv.y + uv.w),
              glm::vec2(uv.x, uv.y + uv.w)},
             c, texture);
}

void Graphic::pushQuad(DrawList2D& out, const UiFrame& frame, const std::array<glm::vec2, 4>& corners,
                       const std::array<glm::vec2, 4>& uvs, Color c, const TexturePtr& texture) {
    // A fully transparent quad is not added at all; alpha above 1 is capped below, but the colour
    // channels are not.
    if (c.a <= 0.0f) return;
    Quad2D& q = out.quads.emplace_back();
    q.texture = texture;
    q.color = Color(glm::vec3(c), std::min(c.a, 1.0f));
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = frame.window(corners[static_cast<std::size_t>(i)]);
        q.uvs[i] = uvs[static_cast<std::size_t>(i)];
    }
}

}  // namespace eng
