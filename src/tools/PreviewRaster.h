#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Image.h"
#include "engine/data/Mesh.h"

namespace tools {

/// A tiny CPU rasteriser for looking at generated meshes: orthographic from the camera's side
/// (-z), Lambert light with a soft highlight, texture x vertex colour, back faces culled.
class PreviewRaster {
public:
    PreviewRaster(int w, int h, glm::vec3 background = glm::vec3(0.12f, 0.12f, 0.14f));
    /// Draws `mesh` rotated by `rotation` (radians about y, then x) into the cell at (cx, cy)
    /// of `cell` pixels, scaled so `worldSize` units fill the cell.
    void draw(const eng::Mesh& mesh, const eng::Image* texture, glm::vec2 cellOrigin, float cellPixels, float worldSize,
              glm::vec2 rotation = glm::vec2(0.0f));
    /// Copies an image (alpha over the background, times `tint`) at a pixel position.
    void blit(const eng::Image& img, int x, int y, glm::vec4 tint = glm::vec4(1.0f));
    bool save(const std::string& path) const;

private:
    eng::Image img_;
    std::vector<float> depth_;
};

}  // namespace tools
