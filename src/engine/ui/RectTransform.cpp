/*
 * Answers geometry questions from the frame that UiFrame::of gives for the object, asking again on
 * each call and storing no result here. Layout coordinates and screen points have y up, window
 * pixels have y down, so conversions pass through the frame's maps and a flip by the screen
 * height.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFrame.h"

namespace eng {

void RectTransform::stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

glm::vec2 RectTransform::size() const {
    const glm::vec4 r = rect();
    return glm::vec2(r.z, r.w);
}

glm::vec4 RectTransform::rect() const {
    const UiFrame f = UiFrame::of(object());
    // With the default pivot and size delta this gives (-50, -50, 100, 100).
    if (!f.valid()) return glm::vec4(-pivot * sizeDelta, sizeDelta);  // unplaced: anchors treated as met
    const glm::vec2 size(f.rect.z, f.rect.w);
    return glm::vec4(-pivot * size, size);
}

std::array<glm::vec2, 4> RectTransform::windowCorners() const {
    const UiFrame f = UiFrame::of(object());
    const glm::vec4 r = f.rect;
    return {f.window({r.x, r.y + r.w}), f.window({r.x + r.z, r.y + r.w}), f.window({r.x + r.z, r.y}), f.window({r.x, r.y})};
}

bool RectTransform::containsWindowPoint(glm::vec2 windowPixel) const {
    const UiFrame f = UiFrame::of(object());
    if (!f.valid()) return false;
    // Testing in layout space keeps this a plain bounds check even when the object is rotated or
    // scaled; the edges count as inside.
    const glm::vec2 p = f.layout(windowPixel);
    return p.x >= f.rect.x && p.y >= f.rect.y && p.x <= f.rect.x + f.rect.z && p.y <= f.rect.y + f.rect.w;
}

glm::vec2 RectTransform::pivotScreenPoint() const {
    const UiFrame f = UiFrame::of(object());
    if (!f.valid()) return glm::vec2(0.0f);
    const glm::vec2 w = f.window(glm::vec2(f.rect.x, f.rect.y) + pivot * glm::vec2(f.rect.z, f.rect.w));
    // Flips y: in a window 720 high, window y 100 becomes screen y 620.
    return glm::vec2(w.x, f.canvas->screenPixels().y - w.y);
}

bool RectTransform::setPivotScreenPoint(glm::vec2 screenPoint) {
    const UiFrame f = UiFrame::of(object());
    if (!f.valid()) return false;
    const glm::vec2 window(screenPoint.x, f.canvas->screenPixels().y - screenPoint.y);
    // The object's own scale and rotation turn about the pivot, so only the parent's map matters.
    const UiFrame parent = object().parent() ? UiFrame::of(*object().parent()) : f;
    const glm::vec2 target = parent.layout(window);
    const glm::vec2 current = glm::vec2(f.rect.x, f.rect.y) + pivot * glm::vec2(f.rect.z, f.rect.w);
    // Adding the difference avoids solving for the anchors: a pivot at x 100 with its target at
    // 130 moves by 30, whatever the offset was.
    anchoredPosition += target - current;
    return true;
}

}  // namespace eng
