/*
 * Folds the enabled groups from an object upwards into one effect: alphas multiply, and one false
 * flag is enough to clear that flag.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace eng {

CanvasGroup::Effect CanvasGroup::effectOn(const SceneObject& object) {
    Effect e;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const auto* g = static_cast<const CanvasGroup*>(o->firstOfKind(ComponentKind::CanvasGroup));
        if (!g || !g->enabled()) continue;
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        // Tested last, so this group still counts and only those above are cut off.
        if (g->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace eng
