#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Image.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// Tints of a selectable's target graphic in each state (multiplied by colorMultiplier).
struct ColorBlock {
    Color normal{1.0f};
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  ///< real seconds
};

/// The base of what the pointer can press (buttons, sliders, toggles). The UI module's event
/// system calls the pointer hooks: pointerDown when pressed inside, pointerDrag while held,
/// pointerUp on release, pointerClick when the release is over the same selectable. A press
/// selects it (see UiModule::selected).
class Selectable : public Component {
public:
    Selectable() : Component(ComponentKind::Selectable) {}

    enum class State { Normal, Highlighted, Pressed, Disabled };
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// What the tint applies to; null: the first graphic on this object.
    Ref<Graphic> targetGraphic;

    /// Its own flag and every canvas group above it allow interaction.
    bool isInteractable() const;
    Graphic* target() const;
    State state() const { return state_; }

    virtual void pointerDown(glm::vec2 /*windowPixel*/) {}
    virtual void pointerDrag(glm::vec2 /*windowPixel*/) {}
    virtual void pointerUp(glm::vec2 /*windowPixel*/) {}
    virtual void pointerClick() {}

    /// Moves the visual state (the UI module calls it once a frame); the tint fades in real time,
    /// at once the first time after the object comes up.
    void applyState(State s);

protected:
    void onEnable() override;

private:
    State state_ = State::Normal;
    bool fresh_ = true;
};

}  // namespace eng
