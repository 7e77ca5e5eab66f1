/*
 * Calls DebugSpawn at start if Instance() returns a screen fader.
 */
#include "gameplay/FaderCaller.h"

#include "gameplay/ScreenFaderSingleton.h"

namespace game {

void FaderCaller::onStart() {
    if (auto* fader = ScreenFaderSingleton::Instance()) fader->DebugSpawn();
}

}  // namespace game
