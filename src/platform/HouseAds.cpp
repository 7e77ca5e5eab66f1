#include "platform/HouseAds.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "gameplay/ModeRules.h"

namespace game {

void HouseAds::requestBanner() {
    // The banner is ours: it "loads" at once, and a loaded banner starts hidden.
    HideBanner();
}

void HouseAds::requestInterstitial() {
    interstitialLoaded_ = interstitial != nullptr;
    if (interstitial) interstitial->setActive(false);
}

void HouseAds::ShowBanner() {
    if (banner) banner->setActive(true);
}

void HouseAds::HideBanner() {
    if (banner) banner->setActive(false);
}

void HouseAds::ShowFullAds() {
    if (!interstitialLoaded_) return;
    interstitialLoaded_ = false;
    engine().count("adsShown");
    engine().count("interstitialsShown");
    // The spot points at a mode the player is not playing now.
    const ModeRules& relax = modeRules(GameModes::Relax);
    const ModeRules& spot = world().currentScene() == relax.scene ? modeRules(GameModes::Arcade) : relax;
    if (title) title->text = spot.spotTitle;
    if (body) body->text = spot.spotBody;
    stopAllRoutines();
    startRoutine(runInterstitial());
}

eng::Routine HouseAds::runInterstitial() {
    if (interstitial) interstitial->setActive(true);
    co_await eng::waitRealSeconds(interstitialSeconds);
    closeInterstitial();
}

void HouseAds::closeInterstitial() {
    stopAllRoutines();
    if (interstitial) interstitial->setActive(false);
    requestInterstitial();  // closed: the next one is ready
}

void HouseAds::Destroy() {
    HideBanner();
    if (interstitial) interstitial->setActive(false);
    interstitialLoaded_ = false;
}

}  // namespace game
