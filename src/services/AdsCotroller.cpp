/*
 * Forwards the static calls to the one controller held in instance, which is claimed in onStart
 * rather than onCreate. Until then the calls fall through without effect.
 */
#include "services/AdsCotroller.h"

#include "engine/core/World.h"

namespace game {

void AdsCotroller::onCreate() {
    // A reloaded scene brings a copy: the first controller stays.
    if (instance && instance.get() != this) world().destroy(object());
}

void AdsCotroller::onStart() {
    if (instance && instance.get() != this) return;
    world().dontDestroyOnLoad(object());
    // Set before the requests, so static calls made while they run already reach this controller.
    instance = this;
    requestBanner();
    requestInterstitial();
}

void AdsCotroller::ShowAds() {
    if (auto* a = instance.get()) a->ShowFullAds();
}

void AdsCotroller::HideAds() {
    if (auto* a = instance.get()) a->HideBanner();
}

void AdsCotroller::ShowAdsBanner() {
    if (auto* a = instance.get()) a->ShowBanner();
}

}  // namespace game
