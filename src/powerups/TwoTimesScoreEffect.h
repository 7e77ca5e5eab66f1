#pragma once
#include "engine/core/Component.h"

namespace eng {
class SceneObject;
class AudioSource;
}  // namespace eng

namespace game {

/// Doubles Arcade points for 10 seconds of game time.
class TwoTimesScoreEffect : public eng::Component {
public:
    bool twoTimesScoreIsOn = false;
    eng::SceneObject* twoTimesScoreText = nullptr;
    eng::AudioSource* aSource = nullptr;

    void StartEffect();

protected:
    void onCreate() override;

private:
    eng::Routine TwoTimesScore(float waitTime);
};

}  // namespace game
