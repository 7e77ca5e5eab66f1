#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "assets/SpriteAtlas.h"

/// The screen UI's sprites: buttons and panels (9-slice), icons, miss marks, shop tiles, slider
/// parts, power-up badges and blade swatches. Anti-aliased shapes with outlines and soft shadows.
namespace assets::ui {

/// A blade for the shop and its trail: the trail's hot core and its own (saturated) colour, its
/// swatch, and its trail's texture.
struct BladeStyle {
    std::string name;  ///< "1".."6"
    glm::vec3 core, glow;
    std::string icon;   ///< "ui/blade_1".."ui/blade_6"
    std::string trail;  ///< "fx/trail/1".."fx/trail/6"
};
const std::vector<BladeStyle>& bladeStyles();

/// Everything drawn from shapes (the texts are in TextSprites.h).
std::vector<SpriteSpec> shapeSprites();

}  // namespace assets::ui
