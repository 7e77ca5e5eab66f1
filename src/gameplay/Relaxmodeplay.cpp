/*
 * Supplies the running Relax score that ModeScreen::onUpdate displays.
 */
#include "gameplay/Relaxmodeplay.h"

#include "gameplay/GameVariables.h"

namespace game {

int Relaxmodeplay::score() const { return gv().RelaxModeScore; }

}  // namespace game
