#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Image.h"

/// Textures for particles, trails and screen effects, and the juice splatters. White or grey with
/// straight alpha, so one texture serves every tint (the material colour gives the hue); only the
/// blades' trails carry their own colours and patterns.
namespace assets::textures {

/// The effect texture names: "fx/glow", "fx/spark", "fx/star", "fx/smoke", "fx/droplet",
/// "fx/slash", "fx/trail", "fx/ring", "fx/snowflake", "fx/flame", "fx/frost_border",
/// "fx/vignette", "fx/white", and the blades' trails "fx/trail/1".."fx/trail/6" (each the blade's
/// own colour and pattern, made to repeat along the path: 256 x 64, one repeat about four widths).
const std::vector<std::string>& effectNames();
/// One of effectNames(); null for an unknown name.
std::shared_ptr<eng::Image> effect(std::string_view name);
/// Its size in pixels without painting it; zero for an unknown name.
glm::ivec2 effectSize(std::string_view name);

/// How many splatter variants there are.
constexpr int kSplatterVariants = 6;
/// Width and height of a splatter, pixels.
constexpr int kSplatterSize = 256;
/// A 256 x 256 juice splatter: irregular blob with droplets sprayed towards the top of the image
/// (the way the swipe went), white inside and darker towards the edge, transparent around.
std::shared_ptr<eng::Image> splatter(int variant);

}  // namespace assets::textures
