#pragma once
#include <memory>

#include "engine/data/Image.h"

/// The game's icon: a watermelon cut in two by a glowing blade on a dark rounded tile, painted from
/// the fruit's own flesh texture. The launcher icons and the window icon are both made here.
namespace assets::icon {

/// The icon `size` x `size` pixels, straight alpha, transparent around the tile; the same bytes
/// on every call.
std::shared_ptr<eng::Image> appIcon(int size);

}  // namespace assets::icon
