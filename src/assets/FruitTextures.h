#pragma once
#include <memory>
#include <string_view>

#include "engine/data/Image.h"

/// The 512 x 256 texture of each thrown thing (layout in FruitAtlas.h): skin, flesh disc and
/// part swatches, full colour, opaque.
namespace assets::textures {

/// For the ten fruit kinds, "banana", "banana_freeze", "banana_frenzy", "banana_double",
/// "bomb/round" and "bomb/minus10"; null for an unknown kind.
std::shared_ptr<eng::Image> fruit(std::string_view kind);

}  // namespace assets::textures
