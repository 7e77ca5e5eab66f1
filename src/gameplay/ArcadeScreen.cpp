/*
 * Supplies the Arcade screen's score from the shared game variables.
 */
#include "gameplay/ArcadeScreen.h"

#include "gameplay/GameVariables.h"

namespace game {

int ArcadeScreen::score() const { return gv().ArcadeModeScore; }

}  // namespace game
