#include "engine/ui/Button.h"

namespace eng {

void Button::click() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    // A handler may add handlers or destroy this button: run a copy, and stop when it is gone.
    const auto handlers = onClick;
    const Ref<Button> self(this);
    for (const auto& h : handlers) {
        if (!self) return;
        if (h) h();
    }
}

}  // namespace eng
