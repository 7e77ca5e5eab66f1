#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

/// A value between minValue and maxValue set by pressing or dragging along the slider. The
/// fill rectangle grows to the value and the handle sits at it (both through their anchors,
/// inside their parents' rectangles).
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, BottomToTop };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers); runs onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * n); }

    void pointerDown(glm::vec2 windowPixel) override { pointerDrag(windowPixel); }
    void pointerDrag(glm::vec2 windowPixel) override;

protected:
    void onEnable() override;

private:
    float clampValue(float v) const;
    void placeVisuals();
    float value_ = 0.0f;
};

}  // namespace eng
