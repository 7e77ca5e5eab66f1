/*
 * Turns a visual state into a tint fade on the target graphic. Enabling raises fresh_, which makes
 * the next applyState run even for an unchanged state and apply its tint at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::effectOn(object()).interactable; }

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return object().get<Graphic>();
}

void Selectable::onEnable() { fresh_ = true; }

void Selectable::applyState(State s) {
    if (s == state_ && !fresh_) return;
    const bool instant = fresh_;
    fresh_ = false;
    // Recorded before the early returns below, so state() stays current even when there is nothing
    // to tint.
    state_ = s;
    if (transition != Transition::ColorTint) return;
    Graphic* g = target();
    if (!g) return;
    const Color c = s == State::Highlighted ? colors.highlighted
                    : s == State::Pressed   ? colors.pressed
                    : s == State::Disabled  ? colors.disabled
                                            : colors.normal;
    // Alpha is included because the disabled colour differs in it.
    g->crossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

}  // namespace eng
