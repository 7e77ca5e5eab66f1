#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class SceneObject;
class RectTransform;
}  // namespace eng

namespace game {

/// Keeps a menu fruit inside the view whatever the window's shape: the camera's vertical field is
/// fixed, so a window narrower than 16:9 shows less of the field's width. The fruit's x shrinks
/// with the view, its followers (its ring) go with it and its labels stay under it on screen, at
/// a fixed depth below it in the field, so the fruit never grows into them whatever the UI's scale.
class MenuFruitPlacement : public eng::Component {
public:
    struct Label {
        eng::RectTransform* rect = nullptr;
        float below = 0.0f;  ///< world units from the fruit's centre down to the label's pivot
    };
    float x = 0.0f;                        ///< world x at 16:9 and wider
    float referenceAspect = 16.0f / 9.0f;  ///< width / height at which x is used as it stands
    std::vector<eng::SceneObject*> followers;
    std::vector<Label> labels;

protected:
    void onStart() override { place(); }
    void onUpdate() override { place(); }

private:
    void place();
};

}  // namespace game
