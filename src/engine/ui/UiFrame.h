#pragma once
#include <glm/glm.hpp>

namespace eng {

class Canvas;
class SceneObject;

/// Where a UI object sits this frame: its rectangle in layout space (canvas units, origin at
/// the canvas's bottom left, y up, before any scale or rotation) and the affine map from layout
/// space to window pixels (origin top left, y down) that carries the scales and rotations of
/// the object and its ancestors.
struct UiFrame {
    glm::vec4 rect{0.0f};            ///< x, y (bottom left), width, height; canvas units
    glm::mat3 toWindow{1.0f};        ///< layout space → window pixels
    float scale = 1.0f;              ///< the canvas's window pixels per canvas unit
    const Canvas* canvas = nullptr;  ///< null: the object is under no active root canvas

    bool valid() const { return canvas != nullptr; }
    glm::vec2 window(glm::vec2 layout) const;
    /// Window pixel back to layout space (the inverse map).
    glm::vec2 layout(glm::vec2 window) const;

    /// The whole root canvas.
    static UiFrame ofCanvas(const Canvas& canvas);
    /// A child of an object whose frame is `parent`. An object without a RectTransform takes its
    /// parent's frame unchanged.
    static UiFrame ofChild(const UiFrame& parent, const SceneObject& child);
    /// Any object, by walking up to its root canvas (invalid when there is none).
    static UiFrame of(const SceneObject& object);
};

}  // namespace eng
