#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

/// The rewarded video that unlocks a blade or a theme. On the desktop the "video" is one of our
/// own house spots: a full-screen panel that runs for a few seconds, after which the reward goes
/// to the shop that asked for it. Like a real ad it is loaded first, can fail to load (with spots
/// turned off) and can be closed early, which gives no reward; each step writes its event line.
class AdmobController : public eng::Component {
public:
    eng::SceneObject* videoPanel = nullptr;  ///< shown while the spot runs
    eng::Text* countdown = nullptr;
    float videoSeconds = 4.0f;  ///< real seconds
    bool spotsOff = false;      ///< no spot can load: every load fails
    /// Spots are off for the whole run (the --no-spots option).

    void ShowRewardBasedVideo();
    /// The spot's close button: before the end there is no reward.
    void closeVideo();
    bool isPlaying() const { return playing_; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    void loadRewardBasedVideo();
    void failedToLoad(const std::string& message);
    void closed();
    eng::Routine play();
    void rewarded();
    bool playing_ = false;
    bool loaded_ = false;
};

}  // namespace game
