#pragma once
#include "engine/core/Component.h"

namespace eng {

class SceneObject;

/// Fades and locks a whole UI subtree: its alpha multiplies into every graphic below it,
/// `interactable` false disables the selectables below it, `blocksRaycasts` false lets the
/// pointer pass through. Groups nest (values multiply or combine) unless ignoreParentGroups.
class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(ComponentKind::CanvasGroup) {}

    float alpha = 1.0f;  ///< 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The combined effect of the enabled groups on an object and its ancestors.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectOn(const SceneObject& object);
};

}  // namespace eng
