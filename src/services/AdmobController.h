#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

/// The rewarded video that unlocks a blade or a theme. On the desktop the "video" is one of our
/// own house spots, always ready: a full-screen panel that runs for a few seconds, after which
/// the reward goes to the shop that asked for it.
class AdmobController : public eng::Component {
public:
    static inline eng::Ref<AdmobController> instance;
    eng::SceneObject* videoPanel = nullptr;  ///< shown while the spot runs
    eng::Text* countdown = nullptr;
    float videoSeconds = 4.0f;  ///< real seconds

    void ShowRewardBasedVideo();
    bool isPlaying() const { return playing_; }

protected:
    void onCreate() override;

private:
    eng::Routine play();
    void rewarded();
    bool playing_ = false;
};

}  // namespace game
