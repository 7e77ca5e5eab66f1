/*
 * Runs the freeze power-up as a timeline of fades and delayed calls, all set off by StartEffect.
 * The text and border fade in at once, snow and half speed follow when the text is in, and
 * StartSnowEffect books the calls that undo both.
 */
#include "powerups/FreezeEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Session.h"
#include "powerups/FadeSprite.h"

namespace game {

void FreezeEffect::onCreate() {
    aSource = object().get<eng::AudioSource>();
    freezeEffectGameObject = &object();
}

eng::SpriteRenderer* FreezeEffect::sprite(std::size_t i) const {
    // A scene with fewer sprites yields null here instead of a read past the end.
    return i < freezeScreenSprites.size() ? freezeScreenSprites[i] : nullptr;
}

void FreezeEffect::StartEffect() {
    if (session(engine()).sound && aSource) aSource->play();
    // Raised at the hit, before time slows, and lowered only when EndTimeSlowDownEffect restores
    // full speed.
    freezeEffectIsOn = true;
    startRoutine(fadeSpriteAlpha(sprite(0), 0.0f, 1.0f, textFadeInSpeed));
    invoke("StartSnowEffect", textFadeInSpeed, [this] { StartSnowEffect(); });
    invoke("StartTimeSlowdownEffect", textFadeInSpeed, [this] { StartTimeSlowdownEffect(); });
    startRoutine(fadeSpriteAlpha(sprite(1), 0.0f, 1.0f, borderFadeInSpeed));
    // Called right away: it only queues the fade-outs, whose delays count from the hit, not from
    // the end of the fade-in.
    EndEffect();
}

void FreezeEffect::EndEffect() {
    startRoutine(fadeSpriteAlpha(sprite(0), textFreezeDuration, 0.0f, textFadeOutSpeed));
    startRoutine(fadeSpriteAlpha(sprite(1), borderFreezeDuration, 0.0f, borderFadeOutSpeed));
}

void FreezeEffect::StartSnowEffect() {
    if (snowParticleSystemGameObject) snowParticleSystemGameObject->setActive(true);
    // Counts from the end of the text's fade-in: with the defaults snow and slowdown begin at 1
    // and end at 1 + 3 + 1 = 5.
    invoke("EndSnowEffect", borderFreezeDuration + 1.0f, [this] { EndSnowEffect(); });
    invoke("EndTimeSlowDownEffect", borderFreezeDuration + 1.0f, [this] { EndTimeSlowDownEffect(); });
}

void FreezeEffect::StartTimeSlowdownEffect() { engine().time().setTimeScale(0.5f); }

void FreezeEffect::EndSnowEffect() {
    if (snowParticleSystemGameObject) snowParticleSystemGameObject->setActive(false);
}

void FreezeEffect::EndTimeSlowDownEffect() {
    engine().time().setTimeScale(1.0f);
    freezeEffectIsOn = false;
}

}  // namespace game
