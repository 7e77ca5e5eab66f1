#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace eng {

/// A push button: its click handlers run once when the pointer is released over it after
/// being pressed on it.
class Button : public Selectable {
public:
    std::vector<std::function<void()>> onClick;

    void addOnClick(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    /// Runs the click handlers now (when interactable), as a press and release would.
    void click();

    void pointerClick() override { click(); }
};

}  // namespace eng
