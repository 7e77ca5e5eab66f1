#pragma once
#include <vector>

#include "assets/SpriteAtlas.h"

/// Words and numbers as sprites, set in DejaVu Sans Bold with a thick outline and a shadow so
/// they read on any background: combo counts, round-start texts, effect titles, the "-10" badge.
/// Without the font file they come out blank and one log line says so.
namespace assets::ui {

std::vector<SpriteSpec> textSprites();

}  // namespace assets::ui
