/*
 * Takes the classic mode's score from the shared game variables.
 */
#include "gameplay/StaterClassic.h"

#include "gameplay/GameVariables.h"

namespace game {

int StaterClassic::score() const { return gv().ClassicModeScore; }

}  // namespace game
