#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Image.h"

/// Play-field backgrounds: places, darker than the fruit so fruit always stand out. Each is a pure
/// function of the pixel, painted in a 1024 x 576 reference frame and scaled to the image, so a
/// thumbnail is the same picture and bands of rows can be painted on different threads.
namespace assets::textures {

/// The theme names in shop order: "wood", "slate", "bamboo", "night", "dojo".
const std::vector<std::string>& backgroundThemes();

/// Paints rows [y0, y1) of `theme` into `img` (opaque); an unknown theme paints nothing.
void paintBackground(std::string_view theme, eng::Image& img, int y0, int y1);

}  // namespace assets::textures
