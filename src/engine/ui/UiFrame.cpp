/*
 * Builds a UI object's rectangle and its layout-to-window matrix from the top down. A root canvas
 * gives the first frame; each step to a child resolves its anchors against the parent's rectangle
 * and multiplies one more pivot transform onto the right of the parent's matrix. Rectangles stay
 * unscaled and unrotated, as only the matrix carries those.
 */
#include "engine/ui/UiFrame.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

glm::mat3 translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// The object's own scale and z rotation about its pivot, in layout space (y up, counter-clockwise).
glm::mat3 pivotTransform(const Transform& t, glm::vec2 pivot) {
    const glm::vec3 s = t.localScale();
    const glm::vec3 xAxis = t.localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    // A half turn can leave xAxis.y at 0 too, so the sign of x tells it from no turn.
    const bool identity = s.x == 1.0f && s.y == 1.0f && xAxis.y == 0.0f && xAxis.x > 0.0f;
    if (identity) return glm::mat3(1.0f);
    const float angle = std::atan2(xAxis.y, xAxis.x);
    const float c = std::cos(angle), sn = std::sin(angle);
    glm::mat3 rs(1.0f);
    rs[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
    rs[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
    return translation(pivot) * rs * translation(-pivot);
}

}  // namespace

glm::vec2 UiFrame::window(glm::vec2 p) const { return glm::vec2(toWindow * glm::vec3(p, 1.0f)); }

// Needs an invertible map: a zero scale on the object or an ancestor makes the determinant zero.
glm::vec2 UiFrame::layout(glm::vec2 p) const { return glm::vec2(glm::inverse(toWindow) * glm::vec3(p, 1.0f)); }

UiFrame UiFrame::ofCanvas(const Canvas& c) {
    UiFrame f;
    f.canvas = &c;
    f.scale = c.scaleFactor();
    const glm::vec2 size = c.size();
    f.rect = glm::vec4(0.0f, 0.0f, size.x, size.y);
    const float h = c.screenPixels().y;
    f.toWindow = glm::mat3(1.0f);
    f.toWindow[0] = glm::vec3(f.scale, 0.0f, 0.0f);
    f.toWindow[1] = glm::vec3(0.0f, -f.scale, 0.0f);
    // Window y is h - scale * y: with h 1080 and scale 2, layout y 100 lands at 880.
    f.toWindow[2] = glm::vec3(0.0f, h, 1.0f);
    return f;
}

UiFrame UiFrame::ofChild(const UiFrame& parent, const SceneObject& child) {
    const RectTransform* rt = child.get<RectTransform>();
    if (!rt) return parent;
    UiFrame f = parent;
    const glm::vec2 pMin(parent.rect.x, parent.rect.y);
    const glm::vec2 pSize(parent.rect.z, parent.rect.w);
    const glm::vec2 aMin = pMin + rt->anchorMin * pSize;
    const glm::vec2 aMax = pMin + rt->anchorMax * pSize;
    const glm::vec2 size = aMax - aMin + rt->sizeDelta;
    // Example for one axis: parent 0 to 200, anchors 0 and 1, sizeDelta -20, pivot 0.5, position 0
    // give size 180, pivot at 100 and a left edge at 10.
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    const glm::vec2 min = pivotPos - size * rt->pivot;
    f.rect = glm::vec4(min, size);
    f.toWindow = parent.toWindow * pivotTransform(child.transform(), pivotPos);
    return f;
}

UiFrame UiFrame::of(const SceneObject& object) {
    if (const Canvas* c = object.get<Canvas>(); c && c->isRoot()) {
        if (!c->isActiveAndEnabled()) return {};
        return ofCanvas(*c);
    }
    if (!object.parent()) return {};
    const UiFrame p = of(*object.parent());
    if (!p.valid()) return {};
    return ofChild(p, object);
}

}  // namespace eng
