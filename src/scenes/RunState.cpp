/*
 * Puts static members of the game's screens, menus, controllers and services back to their
 * starting values one by one, so that a second run in the same process does not see what the first
 * one left.
 */
#include "scenes/RunState.h"

#include "customisation/BladeManager.h"
#include "customisation/ThemesManager.h"
#include "gameplay/ArcadeScreen.h"
#include "gameplay/ClassicScreen.h"
#include "gameplay/GameController.h"
#include "gameplay/GameVariables.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/RelaxScreen.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "menus/FaderReferenceSetup.h"
#include "menus/ScreenFaderSingleton.h"
#include "services/AdmobController.h"

namespace scenes {

// A new static that holds state for a run needs its own line here, or its value carries over into
// the next run.
void resetRunState() {
    game::GameVariables::reset();
    game::GlobalValue::isMusic = game::GlobalValue::isSound = true;
    game::GameController::FruitcutscoreClassic = game::GameController::FruitcutscoreArcade =
        game::GameController::FruitcutscoreRelax = 0;
    game::ClassicScreen::ishowinfopop = game::ArcadeScreen::ishowinfopopAracde = game::RelaxScreen::ishowinfopopRelax =
        false;
    game::FaderReferenceSetup::ourFaderReference.reset();
    game::FaderReferenceSetup::applicationIsQuiting = false;
    game::ScreenFaderSingleton::forgetForNewRun();
    game::BladeManager::isBladevideo = game::ThemesManager::isthemevideo = false;
    game::AdmobController::spotsOffForRun = false;
}

}  // namespace scenes
