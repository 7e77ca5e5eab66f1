#pragma once
#include "engine/core/Component.h"

namespace game {

/// Asks the platform to lock the screen every frame and, when it did, pauses the game the way
/// the in-game menu's pause-and-menu does. The desktop has no such call, so nothing happens there.
class lockscreenload : public eng::Component {
public:
    void InvokeAndroidLockScreen();

protected:
    void onUpdate() override { InvokeAndroidLockScreen(); }
};

}  // namespace game
