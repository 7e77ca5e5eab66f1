/*
 * Runs a timed panel as the rewarded video and passes the reward to the shop whose flag is raised
 * in the session. A load sets loaded_, showing the spot spends it and starts the play() routine,
 * and a finished routine gives the reward, then closes, which loads the next spot. The shops raise
 * their flag before asking; it comes down in their aftervideo() or in a failed load.
 */
#include "customisation/AdmobController.h"

#include <cmath>

#include "customisation/BladeManager.h"
#include "customisation/ThemesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "gameplay/Session.h"

namespace game {

void AdmobController::onCreate() {
    session(engine()).videos = this;
    spotsOff = spotsOff || session(engine()).houseSpotsOff;
    if (videoPanel) videoPanel->setActive(false);
}

void AdmobController::onStart() { loadRewardBasedVideo(); }

void AdmobController::loadRewardBasedVideo() {
    if (spotsOff) {
        failedToLoad("no house spot available");
        return;
    }
    loaded_ = true;
    eng::logDebug("HandleRewardBasedVideoLoaded event received");
}

void AdmobController::failedToLoad(const std::string& message) {
    loaded_ = false;
    // No unlock stays pending after a failed load.
    session(engine()).watchingThemeVideo = false;
    session(engine()).watchingBladeVideo = false;
    eng::logDebug("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdmobController::ShowRewardBasedVideo() {
    if (playing_) return;
    // This press only loads: with spots off the load fails and lowers the shops' flags, else a
    // later press plays the spot.
    if (!loaded_) {
        loadRewardBasedVideo();
        eng::logDebug("Reward based video ad is not ready yet");
        return;
    }
    loaded_ = false;
    startRoutine(play());
}

eng::Routine AdmobController::play() {
    playing_ = true;
    engine().count("adsShown");
    engine().count("rewardedShown");
    if (videoPanel) videoPanel->setActive(true);
    eng::logDebug("HandleRewardBasedVideoOpened event received");
    eng::logDebug("HandleRewardBasedVideoStarted event received");
    const double end = engine().time().realtimeSinceStartup() + videoSeconds;
    while (engine().time().realtimeSinceStartup() < end) {
        // Rounding up shows 4 with 3.2 seconds left and 1 through the last second.
        if (countdown)
            countdown->text = std::to_string(static_cast<int>(std::ceil(end - engine().time().realtimeSinceStartup())));
        co_await eng::nextFrame();
    }
    // The reward goes first: closed() loads again, and a failed load would lower the flags
    // rewarded() reads.
    rewarded();
    closed();
}

void AdmobController::closeVideo() {
    if (!playing_) return;
    // Ends play() before it can reach rewarded().
    stopAllRoutines();
    closed();  // early: the shops' flags stay up, as with a video closed before its reward
}

void AdmobController::closed() {
    if (videoPanel) videoPanel->setActive(false);
    playing_ = false;
    loadRewardBasedVideo();
    eng::logDebug("HandleRewardBasedVideoClosed event received");
}

void AdmobController::rewarded() {
    if (session(engine()).watchingThemeVideo)
        if (auto* shop = world().findObjectOfType<ThemesManager>()) shop->aftervideo();
    if (session(engine()).watchingBladeVideo)
        if (auto* shop = world().findObjectOfType<BladeManager>()) shop->aftervideo();
}

}  // namespace game
