#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/DrawList2D.h"
#include "engine/data/Image.h"

namespace eng {

struct UiFrame;

/// Anything the UI draws: a colour, whether the pointer can hit it, and a cross-fade tint.
/// The tint is a separate multiplier on top of `color` (white, opaque to start) that
/// crossFadeAlpha and crossFadeColor move over time; button transitions and screen fades use it,
/// so `color` keeps its configured value. Drawn colour = color × tint × canvas-group alpha.
class Graphic : public Component {
public:
    Graphic() : Component(ComponentKind::Graphic) {}

    Color color{1.0f};
    bool raycastTarget = true;  ///< the pointer hits its rectangle (whatever its alpha)

    /// Moves the tint's alpha to `alpha` over `seconds` (linear). With ignoreTimeScale it runs in
    /// real time, unaffected by a time scale of 0; otherwise in game time. 0 s sets it at once.
    void crossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale);
    /// Moves the tint's colour (and its alpha too when useAlpha) to `target` over `seconds`.
    void crossFadeColor(Color target, float seconds, bool ignoreTimeScale, bool useAlpha = false);
    /// The current tint (cross-fade multiplier).
    Color tint() const { return tint_; }
    /// Sets the tint at once and stops its cross-fades.
    void setTint(Color c);
    /// color × tint × groupAlpha: what this graphic would draw with.
    Color drawColor(float groupAlpha) const;

    /// Adds this frame's quads (window pixels) for the object's frame. The UI module calls it in
    /// draw order; groupAlpha is the product of the canvas groups above.
    virtual void populate(const UiFrame& frame, float groupAlpha, DrawList2D& out) = 0;

protected:
    void onUpdate() override;

    /// A quad of a layout-space rectangle (x, y bottom left, width, height) with a texture
    /// region (u, v of the top left, width, height in 0..1, v down).
    static void pushRect(DrawList2D& out, const UiFrame& frame, glm::vec4 rect, glm::vec4 uvRect, Color c,
                         const TexturePtr& texture);
    /// Any quad: layout-space corners and their texture coordinates, top left first, clockwise
    /// on screen (two equal corners make a triangle).
    static void pushQuad(DrawList2D& out, const UiFrame& frame, const std::array<glm::vec2, 4>& corners,
                         const std::array<glm::vec2, 4>& uvs, Color c, const TexturePtr& texture);

private:
    struct Fade {
        bool running = false;
        bool realTime = false;
        glm::vec4 from{1.0f}, to{1.0f};
        float seconds = 0.0f, elapsed = 0.0f;
    };
    static void step(Fade& f, float dt, float dtReal);
    Fade rgbFade_, alphaFade_;
    Color tint_{1.0f};
};

}  // namespace eng
