/*
 * Supplies the Classic screen's score from the shared game variables.
 */
#include "gameplay/ClassicScreen.h"

#include "gameplay/GameVariables.h"

namespace game {

int ClassicScreen::score() const { return gv().ClassicModeScore; }

}  // namespace game
