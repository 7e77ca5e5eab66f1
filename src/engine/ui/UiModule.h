#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "engine/data/DrawList2D.h"
#include "engine/ui/UiFrame.h"

namespace eng {

class Engine;
class Canvas;
class Graphic;
class SceneObject;
class Selectable;

/// The screen UI of every root canvas, and its event system. Each frame, in lateUpdate (after
/// the components' every-frame hooks, routines and delayed calls):
///   1. lay out the active canvases (hierarchy order, canvases by sortingOrder);
///   2. pointer events from the engine's input: a press on a selectable selects it and presses
///      it (a press on nothing selectable clears the selection); a release over the pressed
///      selectable clicks it (its handlers run here); a held pointer drags it;
///   3. colour-tint states of the selectables;
///   4. the draw list: textured quads in window pixels (origin top left), back to front.
/// Install it in window and headless runs alike: game logic reads the selection and the hits.
class UiModule : public Module, public DrawList2DSource {
public:
    explicit UiModule(Engine& engine) : engine_(engine) {}

    /// Whether lateUpdate fills the draw list; a run with nothing to draw on (headless) turns it
    /// off. Layout and pointer handling run either way.
    bool drawing = true;

    /// Registers the draw list; the engine must be the one the module was made for.
    void attached(Engine& engine) override;
    void lateUpdate() override;
    void sceneUnloaded() override;
    const DrawList2D& drawList2D() const override { return list_; }

    /// The object of the selected selectable (set by a press on it), or null.
    SceneObject* selected() const;
    /// The object selected once lateUpdate has taken this frame's press in (the interactable
    /// selectable drawn on top where the pointer went down), or null, also without a press. For
    /// code that runs before lateUpdate and must judge that press, not the last one.
    SceneObject* pressTarget() const;
    void setSelected(SceneObject* object);
    /// The pointer is over a raycast-target graphic now (for the game to ignore presses on UI).
    bool pointerOverUI() const;
    /// The top-most raycast-target graphic at a window pixel (origin top left), or null.
    Graphic* raycast(glm::vec2 windowPixel) const;

    /// The UI module of the current engine, or null: a static access point (see Engine::current()).
    static UiModule* current();

private:
    struct Entry {
        Graphic* graphic;
        UiFrame frame;
        float alpha;
        bool blocksRaycasts;
    };
    struct Tree {
        std::vector<Entry> graphics;
        std::vector<Selectable*> selectables;
        std::vector<Canvas*> canvases;
    };
    void collect(Tree& tree) const;
    void walk(Tree& tree, SceneObject& object, const UiFrame& frame, float alpha, bool blocks) const;
    static Graphic* raycast(const Tree& tree, glm::vec2 windowPixel);
    static Selectable* selectableOf(const Graphic* g);
    void press(const Tree& tree, glm::vec2 p);
    void release(const Tree& tree, glm::vec2 p);

    Engine& engine_;
    DrawList2D list_;
    Ref<Selectable> selected_, pressed_;
    // Walked afresh each time but kept, so a frame's walk reuses their storage. Queries have their
    // own, as a handler called from lateUpdate may ask one.
    Tree frameTree_;
    mutable Tree queryTree_;
};

}  // namespace eng
