/*
 * Raises the double-score flag and shows its text, then a routine waits ten seconds, hides the
 * text and lowers the flag. The session's sound setting silences only the sound.
 */
#include "powerups/TwoTimesScoreEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "gameplay/Session.h"

namespace game {

void TwoTimesScoreEffect::onCreate() {
    aSource = object().get<eng::AudioSource>();
    // Hidden from creation, so the text shows only once StartEffect runs.
    if (twoTimesScoreText) twoTimesScoreText->setActive(false);
}

void TwoTimesScoreEffect::StartEffect() {
    if (session(engine()).sound && aSource) aSource->play();
    twoTimesScoreIsOn = true;
    if (twoTimesScoreText) twoTimesScoreText->setActive(true);
    startRoutine(TwoTimesScore(10.0f));
}

eng::Routine TwoTimesScoreEffect::TwoTimesScore(float waitTime) {
    co_await eng::waitSeconds(waitTime);
    if (twoTimesScoreText) twoTimesScoreText->setActive(false);
    twoTimesScoreIsOn = false;
}

}  // namespace game
