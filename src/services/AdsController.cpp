/*
 * Keeps one controller across scene loads and forwards the static calls to its virtual hooks.
 * onStart claims instance, and only then are the banner and the interstitial requested.
 */
#include "services/AdsController.h"

#include "engine/core/World.h"

namespace game {

void AdsController::onCreate() {
    // A reloaded scene brings a copy: the first controller stays.
    if (instance && instance.get() != this) world().destroy(object());
}

void AdsController::onStart() {
    // A copy that onCreate gave up must not take over instance, should it still be started.
    if (instance && instance.get() != this) return;
    world().dontDestroyOnLoad(object());
    instance = this;
    requestBanner();
    requestInterstitial();
}

void AdsController::ShowAds() {
    if (auto* a = instance.get()) a->ShowFullAds();
}

void AdsController::HideAds() {
    if (auto* a = instance.get()) a->HideBanner();
}

void AdsController::ShowAdsBanner() {
    if (auto* a = instance.get()) a->ShowBanner();
}

}  // namespace game
