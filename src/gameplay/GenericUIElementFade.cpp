/*
 * Fades the round-start images out, with one coroutine per image that takes its own delay, target
 * alpha and duration. A timed round puts its length image in place and fades all three; an untimed
 * one blanks the seconds and amount images and fades only the third. Without a live round no fade
 * starts.
 */
#include "gameplay/GenericUIElementFade.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiImage.h"
#include "gameplay/ModeRules.h"
#include "gameplay/Round.h"

namespace game {

void GenericUIElementFade::onStart() {
    const Round* round = Round::in(world());
    if (!round) return;
    if (modeRules(round->mode()).timed()) {
        if (amtTextImage) amtTextImage->sprite = roundLengthImage;
        FadeOutImages();
        return;
    }
    for (eng::UiImage* img : {secondsTextImage, amtTextImage}) {
        if (!img) continue;
        img->sprite = nullptr;
        img->color = zeroAlphaColor;
    }
    FadeOutGoImageOnly();
}

void GenericUIElementFade::FadeOutImages() {
    startRoutine(FadeRoundStartText(secondsTextImage, fadeOutDelayTime, fadeOutCompletedValue, fadeOutSpeed));
    startRoutine(FadeRoundStartText(amtTextImage, fadeOutDelayTime, fadeOutCompletedValue, fadeOutSpeed));
    FadeOutGoImageOnly();
}

void GenericUIElementFade::FadeOutGoImageOnly() {
    startRoutine(
        FadeRoundStartText(goTextImage, fadeOutDelayTimeForGoText, fadeOutCompletedValueForGoText, fadeOutSpeedForGoText));
}

// The image may go away while the routine is suspended, so it is tested again after each wait.
// Alpha moves linearly from the starting value, and 0.1 or less is written as 0: from 1 to 0, t =
// 0.5 gives 0.5 and t = 0.95 gives 0.
eng::Routine GenericUIElementFade::FadeRoundStartText(eng::Ref<eng::UiImage> img, float initFadeDelay, float aValue,
                                                      float aTime) {
    co_await eng::waitSeconds(initFadeDelay);
    if (!img) co_return;
    const eng::Color start = img->color;
    float t = 0.0f;
    do {
        eng::Color c = start;
        c.a = start.a + (aValue - start.a) * t;
        if (c.a <= 0.1f) c.a = 0.0f;
        img->color = c;
        co_await eng::nextFrame();
        t += aTime > 0.0f ? engine().time().deltaTime() / aTime : 1.0f;
    } while (t < 1.0f && img);
}

}  // namespace game
