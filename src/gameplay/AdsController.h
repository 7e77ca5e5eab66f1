#pragma once
#include "engine/core/Component.h"

namespace eng {
class Engine;
}

namespace game {

/// The banner and the full-screen advertisement, one controller for the whole run, kept by the
/// session. The game calls the operations that take an engine; while no controller is alive
/// they do nothing.
class AdsController : public eng::Component {
public:
    /// Shows the full-screen advertisement now if one is loaded.
    static void ShowAds(eng::Engine& engine);
    static void HideAds(eng::Engine& engine);
    static void ShowAdsBanner(eng::Engine& engine);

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
