#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {

/// A full-screen step on the camera's object: while it is active and enabled, the camera renders
/// into an offscreen image that is then drawn to the screen through `material` (Custom shading;
/// shaderName picks the shader). Several effects on one camera run in component order.
class PostProcessEffect : public Component {
public:
    /// Splits red and blue apart by an offset growing with the float "_AberrationOffset"
    /// (0 leaves the image unchanged; about 5 is a strong fringe).
    static constexpr std::string_view kChromaticAberration = "ChromaticAberration";
    /// Passes the image on unchanged.
    static constexpr std::string_view kCopy = "Copy";

    MaterialPtr material;

    /// Called by the render back end once per drawn frame, after the camera has rendered: the
    /// material to draw the image through, or null to pass it on unchanged. Override to set
    /// properties just before drawing.
    virtual const Material* renderImageMaterial() { return material.get(); }
};

/// A Custom material for a post-process shader.
MaterialPtr makePostProcessMaterial(std::string_view shaderName);

}  // namespace eng
