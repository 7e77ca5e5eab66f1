/*
 * Builds UI objects in code. The element helpers go through node(), which creates a child object
 * and lays out its RectTransform from a Place; they then add a component and return it, so that
 * the caller can change it further. A button is an image with a Button on the same object, and its
 * label or icon is a child of that object.
 */
#include "scenes/UiKit.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace scenes::ui {

Place at(float ax, float ay, float x, float y, float w, float h) { return Place{{ax, ay}, {x, y}, {w, h}, {0.5f, 0.5f}}; }

// The negative anchor is a marker and not a position: layout() tests anchor.x, stretches the
// element and ignores the other values.
Place fill() { return Place{{-1.0f, -1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}}; }

namespace {
void layout(eng::RectTransform& r, const Place& p) {
    if (p.anchor.x < 0.0f) {
        r.stretch();
        return;
    }
    r.anchorMin = r.anchorMax = p.anchor;
    r.pivot = p.pivot;
    r.anchoredPosition = p.pos;
    r.sizeDelta = p.size;
}
}  // namespace

eng::SceneObject& canvas(eng::World& w, const std::string& name, int sortingOrder) {
    eng::SceneObject& o = w.create(name);
    o.add<eng::Canvas>().sortingOrder = sortingOrder;
    o.add<eng::RectTransform>().stretch();
    return o;
}

eng::SceneObject& node(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p) {
    eng::SceneObject& o = w.create(name, &parent);
    layout(o.add<eng::RectTransform>(), p);
    return o;
}

eng::Text& text(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p, const std::string& s,
                const TextStyle& style) {
    eng::Text& t = node(w, parent, name, p).add<eng::Text>();
    t.text = s;
    t.fontSize = style.size;
    t.color = style.color;
    t.alignment = style.align;
    t.bold = style.bold;
    return t;
}

eng::UiImage& image(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p,
                    const eng::SpritePtr& sprite, eng::Color color) {
    eng::UiImage& img = node(w, parent, name, p).add<eng::UiImage>();
    img.sprite = sprite;
    img.color = color;
    // A positive x or z in the border selects sliced drawing; otherwise the image keeps its
    // default type. A null sprite is accepted.
    if (sprite && (sprite->border.x > 0 || sprite->border.z > 0)) img.type = eng::UiImage::Type::Sliced;
    return img;
}

eng::Button& button(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p,
                    const eng::SpritePtr& sprite, const std::string& label, std::function<void()> onClick, int labelSize) {
    eng::UiImage& bg = image(w, parent, name, p, sprite);
    eng::Button& b = bg.object().add<eng::Button>();
    b.targetGraphic = &bg;
    // An empty handler is not added, since calling an empty std::function throws.
    if (onClick) b.addOnClick(std::move(onClick));
    // The label covers the whole button; an empty one creates no child.
    if (!label.empty()) text(w, bg.object(), "Label", fill(), label, TextStyle{.size = labelSize});
    return b;
}

eng::Button& iconButton(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p,
                        const eng::SpritePtr& background, const eng::SpritePtr& icon, std::function<void()> onClick) {
    eng::UiImage& bg = image(w, parent, name, p, background);
    eng::Button& b = bg.object().add<eng::Button>();
    b.targetGraphic = &bg;
    if (onClick) b.addOnClick(std::move(onClick));
    if (icon) {
        // The icon takes 60% of the size in p, so a 100 x 100 button gets a 60 x 60 icon. A fill()
        // place has size zero and would give the icon none.
        eng::UiImage& i = image(w, bg.object(), "Icon", at(0.5f, 0.5f, 0, 0, p.size.x * 0.6f, p.size.y * 0.6f), icon);
        i.raycastTarget = false;
        i.preserveAspect = true;
    }
    return b;
}

}  // namespace scenes::ui
