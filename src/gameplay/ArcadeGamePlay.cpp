/*
 * Reads the Arcade screen's score from the shared game variables.
 */
#include "gameplay/ArcadeGamePlay.h"

#include "gameplay/GameVariables.h"

namespace game {

int ArcadeGamePlay::score() const { return gv().ArcadeModeScore; }

}  // namespace game
