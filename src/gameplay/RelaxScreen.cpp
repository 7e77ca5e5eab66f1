/*
 * Supplies the Relax score from the shared GameVariables state.
 */
#include "gameplay/RelaxScreen.h"

#include "gameplay/GameVariables.h"

namespace game {

int RelaxScreen::score() const { return gv().RelaxModeScore; }

}  // namespace game
