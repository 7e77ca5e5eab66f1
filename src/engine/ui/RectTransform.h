#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

/// The rectangle of a UI object, placed relative to its parent's rectangle.
///
/// Units are canvas units (reference pixels of the canvas), y up, like the usual game-engine UI:
/// anchors and pivot are fractions of the parent's rectangle with (0, 0) at its bottom left; the
/// anchored position is the pivot's offset from the anchor reference point. The object's
/// Transform local scale (x, y) and rotation about z apply around the pivot, to the children
/// too; its local position is not used (move a UI object through anchoredPosition).
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};  ///< canvas units
    glm::vec2 sizeDelta{100.0f};       ///< canvas units; the size itself when both anchors meet

    /// Fills the parent: anchors 0..1, no size delta, no offset.
    void stretch();

    /// Size in canvas units (from the parent's current rectangle).
    glm::vec2 size() const;
    /// The rectangle relative to the pivot (x, y of the bottom left, width, height), canvas units.
    glm::vec4 rect() const;
    /// Corners in window pixels (origin top left): top left, top right, bottom right, bottom left.
    std::array<glm::vec2, 4> windowCorners() const;
    /// Whether a window pixel (origin top left) falls inside the rectangle.
    bool containsWindowPoint(glm::vec2 windowPixel) const;

    /// The pivot as a screen point: pixels, origin bottom left (the camera's screen convention).
    glm::vec2 pivotScreenPoint() const;
    /// Moves the object (through anchoredPosition) so that its pivot lands on a screen point; false
    /// when it is on no canvas yet, so it could not.
    bool setPivotScreenPoint(glm::vec2 screenPoint);
};

}  // namespace eng
