/*
 * Runs the frenzy power-up: a text that fades in and out, colour flashes on a background sprite, a
 * particle object and two requests for fruit salvos. StartEffect queues the whole sequence at
 * once, and frenzyEffectIsOn stays up until EndFrenzyParticleEffect closes it.
 */
#include "powerups/FrenzyEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"
#include "powerups/FadeSprite.h"

namespace game {

void FrenzyEffect::onCreate() {
    aSource = object().get<eng::AudioSource>();
    frenzyEffectGameObject = &object();
}

void FrenzyEffect::StartEffect() {
    if (session(engine()).sound && aSource) aSource->play();
    frenzyEffectIsOn = true;
    // Set even when reduced motion skips the flashes, so the sprite has its base colour either
    // way.
    if (changingColorSprite) changingColorSprite->color = startAndEndColor;
    if (!reduceMotion()) startRoutine(TweenSpriteColor(0.05f));  // the screen-wide colour flashes
    startRoutine(fadeText(0.0f, 1.0f, textFadeInSpeed));
    invoke("StartFrenzyParticleEffect", textFadeInSpeed, [this] { StartFrenzyParticleEffect(); });
    EndEffect();
}

void FrenzyEffect::EndEffect() { startRoutine(fadeText(textFreezeDuration, 0.0f, textFadeOutSpeed)); }

eng::Routine FrenzyEffect::fadeText(float delay, float target, float seconds) {
    // Each fade asks for a side salvo right after its wait: one at the hit, one as the text fades out.
    eng::SpriteRenderer* text = frenzyScreenSprites.empty() ? nullptr : frenzyScreenSprites[0];
    return fadeSpriteAlpha(text, delay, target, seconds, [this] {
        if (requestSideSalvo) requestSideSalvo();
    });
}

void FrenzyEffect::StartFrenzyParticleEffect() {
    if (frenzyParticleSystem) frenzyParticleSystem->setActive(true);
    // With the defaults the particles start at 0.5 and stop 3 + 2 + 1 = 6 later, so the frenzy
    // lasts 6.5 from the hit.
    invoke("EndFrenzyParticleEffect", textFreezeDuration + psDuration + 1.0f, [this] { EndFrenzyParticleEffect(); });
}

void FrenzyEffect::EndFrenzyParticleEffect() {
    frenzyEffectIsOn = false;
    if (frenzyParticleSystem) frenzyParticleSystem->setActive(false);
}

// Each step waits waitTime and then one more frame. backgroundColorCount is a member and is not
// reset here, so the next frenzy goes on where this one stopped: with 5 colours and 12 steps from
// 0, it ends at 2.
eng::Routine FrenzyEffect::TweenSpriteColor(float waitTime) {
    for (int i = 0; i < loopThruColorAmt; ++i) {
        co_await eng::waitSeconds(waitTime);
        // The cast to int matters: for an empty list the unsigned size minus 1 would wrap to a
        // huge number instead of -1.
        if (backgroundColorCount > static_cast<int>(randomBgColorsForFrenzyMode.size()) - 1) backgroundColorCount = 0;
        if (changingColorSprite && !randomBgColorsForFrenzyMode.empty())
            changingColorSprite->color = randomBgColorsForFrenzyMode[static_cast<std::size_t>(backgroundColorCount)];
        ++backgroundColorCount;
        co_await eng::nextFrame();
    }
    if (changingColorSprite) changingColorSprite->color = startAndEndColor;
}

}  // namespace game
