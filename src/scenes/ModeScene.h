#pragma once
#include "gameplay/GameModes.h"

namespace eng {
class World;
}

namespace scenes {

/// Builds the Classic, Arcade or Relax scene: the field, the thrown objects' pools and
/// launchers, the blade, the power-up effects and the screens around the round.
void buildModeScene(eng::World& w, game::GameModes mode);

}  // namespace scenes
