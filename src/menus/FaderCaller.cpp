/*
 * Calls Instance() for its side effect: it creates a missing fader.
 */
#include "menus/FaderCaller.h"

#include "menus/ScreenFaderSingleton.h"

namespace game {

void FaderCaller::onStart() {
    if (auto* fader = ScreenFaderSingleton::Instance()) fader->DebugSpawn();
}

}  // namespace game
