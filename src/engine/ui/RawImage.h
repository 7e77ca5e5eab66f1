#pragma once
#include "engine/data/Image.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// A texture drawn in its rectangle, through a region of it. A full-screen raw image with a
/// real-time crossFadeAlpha is the screen fader's overlay.
class RawImage : public Graphic {
public:
    TexturePtr texture;                        ///< null: plain colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< u, v of the top left, width, height (v down)

    void populate(const UiFrame& frame, float groupAlpha, DrawList2D& out) override;
};

}  // namespace eng
