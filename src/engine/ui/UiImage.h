#pragma once
#include "engine/data/Image.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// A sprite (or a plain colour without one) drawn in its rectangle. Named UiImage because
/// eng::Image is the CPU pixel buffer.
class UiImage : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;  ///< Simple: fit the sprite's aspect inside the rectangle
    bool fillCenter = true;       ///< Sliced: draw the middle patch
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  ///< Filled: 0..1
    /// Filled: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    /// 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  ///< Radial360

    /// Sizes the rectangle to the sprite's pixels (at 100 pixels per unit, one canvas unit each)
    /// and makes its anchors meet.
    void setNativeSize();

    void populate(const UiFrame& frame, float groupAlpha, DrawList2D& out) override;

private:
    glm::vec4 spriteUv() const;
    void populateSliced(const UiFrame& frame, Color c, DrawList2D& out);
    void populateFilled(const UiFrame& frame, Color c, DrawList2D& out);
};

}  // namespace eng
