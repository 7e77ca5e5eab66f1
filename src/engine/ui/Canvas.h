#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

/// Root of a screen-space UI tree, drawn over the 3D scene. Its children are laid out in canvas
/// units: the reference resolution scaled to the window, keeping the aspect by blending the
/// width and height ratios (in log space) by matchWidthOrHeight. Children draw in hierarchy
/// order (later on top); canvases draw by sortingOrder, low first.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1280.0f, 720.0f};  ///< canvas units
    float matchWidthOrHeight = 0.5f;                 ///< 0 match width, 1 match height
    /// In a window wider than the reference, match the height alone: a layout made for the
    /// reference keeps its vertical spacing (as a camera with a fixed vertical field does) and
    /// gains room at the sides.
    bool matchHeightWhenWider = false;
    float referencePixelsPerUnit = 100.0f;  ///< sprite pixels per canvas unit at 100 ppu
    /// false: the pointer passes through everything on this canvas (an overlay such as the
    /// screen fader that must never swallow presses).
    bool raycasts = true;

    /// Window pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    /// The canvas in canvas units (the window size divided by scaleFactor).
    glm::vec2 size() const;
    /// Window size in pixels (the engine's screen).
    glm::vec2 screenPixels() const;
    /// Not nested under another canvas (nested canvases lay out as plain children).
    bool isRoot() const;

    /// Root canvases that are active and enabled, sorted by sortingOrder (stable), into `out`
    /// (cleared first; its storage is reused, as the UI asks every frame).
    static void rootCanvases(std::vector<Canvas*>& out);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
