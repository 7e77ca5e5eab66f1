#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// The banner and the full-screen advertisement, one controller for the whole run. The game
/// calls the static operations; while no controller is alive they do nothing.
class AdsController : public eng::Component {
public:
    static inline eng::Ref<AdsController> instance;

    /// Shows the full-screen advertisement now if one is loaded.
    static void ShowAds();
    static void HideAds();
    static void ShowAdsBanner();

protected:
    void onCreate() override;
    void onStart() override;

    // What the concrete advertising does; the base shows nothing.
    virtual void requestBanner() {}
    virtual void requestInterstitial() {}
    virtual void ShowFullAds() {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void Destroy() {}
};

}  // namespace game
