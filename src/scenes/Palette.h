#pragma once
#include "engine/data/Image.h"

/// The game's text and panel colours, shared by every scene.
namespace scenes::palette {
inline const eng::Color kGold(1.0f, 0.86f, 0.35f, 1.0f);  ///< headings and scores
inline const eng::Color kCream(1.0f, 0.97f, 0.9f, 1.0f);  ///< labels and body text
inline const eng::Color kDim(0.0f, 0.0f, 0.0f, 0.45f);    ///< the shade behind a pop-up
}  // namespace scenes::palette
