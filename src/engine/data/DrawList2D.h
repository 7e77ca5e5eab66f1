#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Image.h"

namespace eng {

/// One textured quad in screen pixels (origin top left), drawn in list order over the 3D scene.
struct Quad2D {
    TexturePtr texture;      ///< null: plain colour
    glm::vec2 corners[4]{};  ///< top left, top right, bottom right, bottom left
    glm::vec2 uvs[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color color{1.0f};
    bool additive = false;
};

struct DrawList2D {
    std::vector<Quad2D> quads;
    void clear() { quads.clear(); }
};

/// A module that has 2D quads to draw on top of the frame (the screen UI, the fader overlay).
class DrawList2DSource {
public:
    virtual ~DrawList2DSource() = default;
    virtual const DrawList2D& drawList2D() const = 0;
};

}  // namespace eng
