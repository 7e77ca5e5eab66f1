#include "services/AdsCotroller.h"

namespace game {

void AdsCotroller::onCreate() {
    if (instance && instance.get() != this) return;
    instance = this;
}

void AdsCotroller::ShowAds() {
    if (auto* a = instance.get()) a->showInterstitial();
}

void AdsCotroller::HideAds() {
    if (auto* a = instance.get()) a->hideBanner();
}

void AdsCotroller::ShowAdsBanner() {
    if (auto* a = instance.get()) a->showBanner();
}

}  // namespace game
