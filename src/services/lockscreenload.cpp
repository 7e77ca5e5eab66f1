#include "services/lockscreenload.h"

#include "gameplay/SettingsAndPauseMenu.h"
#include "services/PlatformCalls.h"

namespace game {

void lockscreenload::InvokeAndroidLockScreen() {
    if (!PlatformCalls::LockScreen()) return;  // the call failed: no pause this frame
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu && !menu->onlyMenuIsUp) {
        menu->readyToMove = !menu->readyToMove;
        menu->PauseGame();
    }
}

}  // namespace game
