#include "services/lockscreenload.h"

#include "gameplay/SettingsAndPauseMenu.h"
#include "platform/Desktop.h"

namespace game {

void lockscreenload::InvokeAndroidLockScreen() {
    if (!desktop::lockScreen()) return;  // the call failed: no pause this frame
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu && !menu->onlyMenuIsUp) {
        menu->readyToMove = !menu->readyToMove;
        menu->PauseGame();
    }
}

}  // namespace game
