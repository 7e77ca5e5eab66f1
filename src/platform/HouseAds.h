#pragma once
#include "gameplay/AdsController.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

/// The desktop's advertising: our own spots, always ready. The banner is a strip along the
/// bottom of the screen; the full-screen spot closes itself after a few seconds or at a tap.
class HouseAds : public AdsController {
public:
    eng::SceneObject* banner = nullptr;
    eng::SceneObject* interstitial = nullptr;
    eng::Text* title = nullptr;
    eng::Text* body = nullptr;
    float interstitialSeconds = 3.5f;  ///< real seconds

    /// The full-screen spot's close button.
    void closeInterstitial();

protected:
    void requestBanner() override;
    void requestInterstitial() override;
    void ShowFullAds() override;
    void ShowBanner() override;
    void HideBanner() override;
    void Destroy() override;

private:
    eng::Routine runInterstitial();
    bool interstitialLoaded_ = false;
};

}  // namespace game
