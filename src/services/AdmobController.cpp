/*
 * Runs a timed panel as a coroutine, then hands the reward to the shop whose static flag is set.
 * playing_ spans the run, so a second request in the meantime is dropped.
 */
#include "services/AdmobController.h"

#include <cmath>

#include "customisation/BladeManager.h"
#include "customisation/ThemesManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {

void AdmobController::onCreate() {
    instance = this;
    if (videoPanel) videoPanel->setActive(false);
}

void AdmobController::ShowRewardBasedVideo() {
    if (playing_) return;
    startRoutine(play());
}

eng::Routine AdmobController::play() {
    playing_ = true;
    engine().count("adsShown");
    if (videoPanel) videoPanel->setActive(true);
    // Measured in real time, so a change of game speed does not stretch the spot. Rounding up
    // makes the default four seconds count 4, 3, 2, 1.
    const double end = engine().time().realtimeSinceStartup() + videoSeconds;
    while (engine().time().realtimeSinceStartup() < end) {
        if (countdown)
            countdown->text = std::to_string(static_cast<int>(std::ceil(end - engine().time().realtimeSinceStartup())));
        co_await eng::nextFrame();
    }
    if (videoPanel) videoPanel->setActive(false);
    // Cleared before the reward, so that aftervideo could already ask for another spot.
    playing_ = false;
    rewarded();
}

void AdmobController::rewarded() {
    if (ThemesManager::isthemevideo)
        if (auto* shop = world().findObjectOfType<ThemesManager>()) shop->aftervideo();
    if (BladeManager::isBladevideo)
        if (auto* shop = world().findObjectOfType<BladeManager>()) shop->aftervideo();
}

}  // namespace game
