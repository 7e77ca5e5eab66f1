#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/PlayEffects.h"

namespace eng {
class SceneObject;
class SpriteRenderer;
class AudioSource;
}  // namespace eng

namespace game {

/// Slows the game to half speed for a while, with a freeze text, a frosted border and snow.
class FreezeEffect : public SlowsPlay {
public:
    eng::SceneObject* freezeEffectGameObject = nullptr;
    eng::SceneObject* snowParticleSystemGameObject = nullptr;
    std::vector<eng::SpriteRenderer*> freezeScreenSprites;  ///< 0 the text, 1 the border
    float textFadeInSpeed = 1.0f;                           ///< seconds
    float textFadeOutSpeed = 1.0f;
    float textFreezeDuration = 3.0f;
    float borderFadeInSpeed = 1.0f;
    float borderFadeOutSpeed = 1.0f;
    float borderFreezeDuration = 3.0f;
    bool freezeEffectIsOn = false;

    float resumeSpeed() const override { return freezeEffectIsOn ? 0.6f : 1.0f; }
    eng::AudioSource* aSource = nullptr;

    void StartEffect();
    void EndEffect();
    void StartSnowEffect();
    void StartTimeSlowdownEffect();
    void EndSnowEffect();
    void EndTimeSlowDownEffect();

protected:
    void onCreate() override;

private:
    eng::SpriteRenderer* sprite(std::size_t i) const;
};

}  // namespace game
