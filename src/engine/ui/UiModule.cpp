#include "engine/ui/UiModule.h"

#include <cassert>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace eng {

UiModule* UiModule::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->module<UiModule>() : nullptr;
}

void UiModule::walk(Tree& tree, SceneObject& object, const UiFrame& frame, float alpha, bool blocks) const {
    // Kinds, not casts: this runs for every component under every canvas, several times a frame.
    if (const auto* g = static_cast<const CanvasGroup*>(object.firstOfKind(ComponentKind::CanvasGroup)); g && g->enabled()) {
        if (g->ignoreParentGroups) {
            alpha = 1.0f;
            blocks = true;
        }
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
    }
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->kind() == ComponentKind::Graphic)
            tree.graphics.push_back({static_cast<Graphic*>(c.get()), frame, alpha, blocks});
        else if (c->kind() == ComponentKind::Selectable)
            tree.selectables.push_back(static_cast<Selectable*>(c.get()));
    }
    for (SceneObject* child : object.children())
        if (child->activeSelf()) walk(tree, *child, UiFrame::ofChild(frame, *child), alpha, blocks);
}

void UiModule::collect(Tree& tree) const {
    tree.graphics.clear();
    tree.selectables.clear();
    Canvas::rootCanvases(tree.canvases);
    for (Canvas* c : tree.canvases) walk(tree, c->object(), UiFrame::ofCanvas(*c), 1.0f, c->raycasts);
}

void UiModule::attached(Engine& engine) {
    assert(&engine == &engine_ && "a UI module belongs to the engine it was made for");
    engine.addDrawList2D(*this);
}

Graphic* UiModule::raycast(const Tree& tree, glm::vec2 p) {
    for (auto it = tree.graphics.rbegin(); it != tree.graphics.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        const UiFrame& f = it->frame;
        if (std::abs(glm::determinant(f.toWindow)) < 1e-9f) continue;  // scaled to nothing
        const glm::vec2 l = f.layout(p);
        if (l.x >= f.rect.x && l.y >= f.rect.y && l.x <= f.rect.x + f.rect.z && l.y <= f.rect.y + f.rect.w)
            return it->graphic;
    }
    return nullptr;
}

Graphic* UiModule::raycast(glm::vec2 windowPixel) const {
    collect(queryTree_);
    return raycast(queryTree_, windowPixel);
}

bool UiModule::pointerOverUI() const { return raycast(engine_.input().pointerPosition()) != nullptr; }

// The press goes to the nearest enabled selectable on the hit graphic's object or above it.
Selectable* UiModule::selectableOf(const Graphic* g) {
    for (const SceneObject* o = g ? &g->object() : nullptr; o; o = o->parent())
        if (auto* s = o->get<Selectable>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

SceneObject* UiModule::selected() const {
    Selectable* s = selected_.get();
    return s ? &s->object() : nullptr;
}

namespace {
// A press and a release land where they happened, not where the pointer was at the end of the
// frame (a fast mouse may report a press and a drag in one frame).
glm::vec2 lastAt(const Input& in, Input::Motion::Kind kind) {
    const auto& m = in.motions();
    for (auto it = m.rbegin(); it != m.rend(); ++it)
        if (it->kind == kind) return it->position;
    return in.pointerPosition();
}
}  // namespace

SceneObject* UiModule::pressTarget() const {
    const Input& in = engine_.input();
    if (!in.pointerWentDown()) return nullptr;
    collect(queryTree_);  // the query tree's storage, reused: a press allocates nothing
    // As press() leaves the selection.
    Selectable* hit = selectableOf(raycast(queryTree_, lastAt(in, Input::Motion::Kind::Down)));
    return hit && (hit->isInteractable() || hit == selected_.get()) ? &hit->object() : nullptr;
}

void UiModule::setSelected(SceneObject* object) { selected_ = object ? object->get<Selectable>() : nullptr; }

void UiModule::press(const Tree& tree, glm::vec2 p) {
    Selectable* target = selectableOf(raycast(tree, p));
    if (target != selected_.get()) selected_.reset();
    pressed_.reset();
    if (!target || !target->isInteractable()) return;
    selected_ = target;
    pressed_ = target;
    target->pointerDown(p);
}

void UiModule::release(const Tree& tree, glm::vec2 p) {
    Selectable* s = pressed_.get();
    pressed_.reset();
    if (!s) return;
    s->pointerUp(p);
    if (selectableOf(raycast(tree, p)) == s && s->isInteractable()) s->pointerClick();
}

void UiModule::lateUpdate() {
    const Input& in = engine_.input();
    const glm::vec2 p = in.pointerPosition();
    const bool down = in.pointerWentDown(), up = in.pointerWentUp(), held = in.pointerHeld();
    // With nothing to draw, only presses and releases matter (hover tints are for the eye).
    if (!drawing && !down && !up && !(held && pressed_)) {
        list_.clear();
        return;
    }
    Tree& tree = frameTree_;
    collect(tree);

    const bool dispatch = down || up || (held && pressed_);
    // Both in one frame: still held means it went up first, then down again.
    const glm::vec2 downAt = lastAt(in, Input::Motion::Kind::Down), upAt = lastAt(in, Input::Motion::Kind::Up);
    if (down && up && held) {
        release(tree, upAt);
        press(tree, downAt);
    } else {
        if (down) press(tree, downAt);
        if (up) release(tree, upAt);
    }
    if (held && !down && pressed_) pressed_->pointerDrag(p);
    if (dispatch) collect(tree);  // handlers may have moved, shown or hidden things

    Selectable* over = selectableOf(raycast(tree, p));
    for (Selectable* s : tree.selectables) {
        using State = Selectable::State;
        State st = State::Normal;
        if (!s->isInteractable())
            st = State::Disabled;
        else if (s == over && s == pressed_.get())
            st = State::Pressed;
        else if (s == over && !pressed_)
            st = State::Highlighted;
        s->applyState(st);
    }

    list_.clear();
    if (!drawing) return;
    for (const Entry& e : tree.graphics) e.graphic->populate(e.frame, e.alpha, list_);
}

void UiModule::sceneUnloaded() {
    selected_.reset();
    pressed_.reset();
}

}  // namespace eng
