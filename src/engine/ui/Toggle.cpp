/*
 * Keeps a boolean and the fade of a graphic in step, then tells the handlers; the silent setter
 * stops before the handlers.
 */
#include "engine/ui/Toggle.h"

namespace eng {

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic(!isActiveAndEnabled());
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    // A copy is walked, so a handler may add or remove handlers.
    const auto handlers = onValueChanged;
    for (const auto& h : handlers)
        if (h) h(isOn_);
}

void Toggle::pointerClick() {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showGraphic(true);
}

void Toggle::showGraphic(bool instant) {
    if (Graphic* g = graphic.get()) g->crossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : colors.fadeDuration, true);
}

}  // namespace eng
