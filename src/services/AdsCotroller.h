#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// The banner and the full-screen advertisement. The game calls the static operations; while no
/// controller is alive they do nothing.
class AdsCotroller : public eng::Component {
public:
    static inline eng::Ref<AdsCotroller> instance;

    /// Shows the full-screen advertisement now if one is loaded.
    static void ShowAds();
    /// Hides the banner.
    static void HideAds();
    /// Shows the banner.
    static void ShowAdsBanner();

protected:
    void onCreate() override;

    /// What a concrete controller does; the base shows nothing.
    virtual void showInterstitial() {}
    virtual void hideBanner() {}
    virtual void showBanner() {}
};

}  // namespace game
