/*
 * Keeps a value within its limits and mirrors it in the anchors of the fill and handle. Pointer
 * input becomes a fraction, then goes through setValue, which relies on setValueWithoutNotify to
 * clamp and place before handlers run.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiFrame.h"

namespace eng {

float Slider::clampValue(float v) const {
    // The limits may be given in reverse, but std::clamp requires low before high.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Reversed limits work too: from 10 to 0, a value of 8 gives 0.2.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    placeVisuals();
}

void Slider::setValue(float v) {
    const float old = value_;
    setValueWithoutNotify(v);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (value_ == old) return;
    // The copy lets a handler change the list while it is being run.
    const auto handlers = onValueChanged;
    for (const auto& h : handlers)
        if (h) h(value_);
}

void Slider::onEnable() {
    Selectable::onEnable();
    // Places the visuals again, since the limits and rectangles are plain fields whose changes
    // move nothing by themselves.
    setValueWithoutNotify(value_);
}

void Slider::placeVisuals() {
    const float n = normalizedValue();
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin[axis] = 0.0f;
        f->anchorMax[axis] = n;
    }
    // Equal anchors place the handle at a point without stretching it.
    if (RectTransform* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = n;
}

void Slider::pointerDrag(glm::vec2 windowPixel) {
    if (!isInteractable()) return;
    // The area the handle (or fill) moves in: its parent's rectangle, else the slider's own.
    const RectTransform* moving = handleRect ? handleRect.get() : fillRect.get();
    const SceneObject* area = moving && moving->object().parent() ? moving->object().parent() : &object();
    const UiFrame f = UiFrame::of(*area);
    if (!f.valid()) return;
    if (std::abs(glm::determinant(f.toWindow)) < 1e-9f) return;
    const glm::vec2 p = f.layout(windowPixel);
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    const float extent = axis == 0 ? f.rect.z : f.rect.w;
    if (extent <= 0.0f) return;
    const float start = axis == 0 ? f.rect.x : f.rect.y;
    // With start -100 and extent 200, a pointer at -50 gives 0.25.
    setNormalizedValue(std::clamp((p[axis] - start) / extent, 0.0f, 1.0f));
}

}  // namespace eng
