#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Image.h"

namespace eng {
class SceneObject;
class SpriteRenderer;
class AudioSource;
}  // namespace eng

namespace game {

/// Floods the screen with fruit from the side launchers while the background flashes colours.
class FrenzyEffect : public eng::Component {
public:
    eng::SceneObject* frenzyEffectGameObject = nullptr;
    eng::SceneObject* frenzyParticleSystem = nullptr;
    std::vector<eng::Color> randomBgColorsForFrenzyMode;
    eng::Color startAndEndColor{1.0f};
    std::vector<eng::SpriteRenderer*> frenzyScreenSprites;  ///< 0 the frenzy text
    eng::SpriteRenderer* changingColorSprite = nullptr;
    float textFadeInSpeed = 0.5f;  ///< seconds
    float textFadeOutSpeed = 0.5f;
    float textFreezeDuration = 3.0f;
    float psDuration = 2.0f;
    bool frenzyEffectIsOn = false;
    int backgroundColorCount = 0;
    int loopThruColorAmt = 12;
    eng::AudioSource* aSource = nullptr;
    /// Asks for one salvo of fruit from the side launchers; the scene wires it.
    std::function<void()> requestSideSalvo;

    void StartEffect();
    void EndEffect();
    void StartFrenzyParticleEffect();
    void EndFrenzyParticleEffect();

protected:
    void onCreate() override;

private:
    eng::Routine TweenSpriteColor(float waitTime);
    eng::Routine fadeText(float delay, float target, float seconds);
};

}  // namespace game
