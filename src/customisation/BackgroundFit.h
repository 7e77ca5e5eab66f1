#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// Scales the background surface (a unit quad facing the main camera) so that it covers the
/// camera's whole view at its depth, at the current screen size: the picture keeps its shape
/// and overhangs the view's shorter sides. Done before the first frame and again whenever the
/// window's shape changes, so a wide or tall window never shows past the picture's edges.
class BackgroundFit : public eng::Component {
public:
    glm::vec2 pictureAspect{16.0f, 9.0f};  ///< width : height of the texture shown
    float margin = 1.5f;                   ///< world units beyond each edge of the view (the camera shakes)

    /// The scale (x, y) at which the surface covers the main camera's view; (1, 1) without one.
    glm::vec2 coveringScale() const;

protected:
    void onStart() override { fit(); }
    void onUpdate() override { fit(); }

private:
    void fit();
};

}  // namespace game
