#pragma once
#include "engine/data/DrawList2D.h"
#include "engine/data/Image.h"

namespace eng {

/// Draws a 2D draw list onto CPU pixels, in list order, the way the renderer does on the GPU:
/// texture × quad colour, straight-alpha "over" blending (or additive). Slow and exact enough
/// for tests, headless screenshots and checking the UI's look without a GPU.
void composite2D(const DrawList2D& list, Image& target);

}  // namespace eng
