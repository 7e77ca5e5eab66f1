/*
 * Runs a round clock in two halves that share timeLeft, minutes, seconds and stop. onUpdate takes
 * the frame time off timeLeft and splits it for display, while a routine begun by StartTimer
 * writes the text at its own slower pace. Running below zero sets stop, which halts the countdown
 * and lets the routine finish.
 */
#include "gameplay/CountdownTimer.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "gameplay/GameModes.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"

namespace game {

std::string CountdownTimer::format(int m, int s) {
    std::string out = std::to_string(m) + ":";
    // One minute and five seconds gives "1:05".
    if (s < 10 && s >= 0) out += "0";
    return out + std::to_string(s);
}

void CountdownTimer::setText(const std::string& s) {
    if (uiText) uiText->text = s;
}

void CountdownTimer::StartTimer(float from) {
    // Must be cleared before the routine runs, as its first check returns when stop is set.
    stop = false;
    started_ = true;
    timeLeft = from;
    splitTimeLeft();  // the display shows the round's length at once, not the 0:00 it started with
    startRoutine(UpdateTimeTextDisplay());
}

void CountdownTimer::DisableTimerText() {
    if (timeLeft > 0.0f && !stop) return;
    if (uiText) uiText->setEnabled(false);
}

void CountdownTimer::onStart() {
    aSource = object().get<eng::AudioSource>();
    loopOnce = false;
    if (uiText) uiText->color = startColor;
}

void CountdownTimer::onUpdate() {
    // The last-seconds warning belongs to a round under way, never to the lead-in before it.
    if (started_ && world().currentScene() != sceneIndex::kClassic && timeLeft <= 6.0f && session(engine()).sound) {
        if (auto* menu = SettingsAndPauseMenu::current(world())) {
            if (menu->paused()) {
                eng::logDebug("pause..");
                if (aSource) aSource->pause();
            } else if (aSource && !aSource->isPlaying() && !menu->gameOverShown() && !loopOnce) {
                eng::logDebug("play");
                aSource->play();
                // Keeps the warning from starting again when the clip ends while time is still
                // low.
                loopOnce = true;
            }
        }
    }
    // Once stopped, timeLeft stays where it ended, so GameController still reads the time as up.
    if (stop) return;
    timeLeft -= engine().time().deltaTime();
    splitTimeLeft();
}

// 75.5 seconds left gives 1 and 15. Exactly 0 does not stop the timer; at -0.1 the floor makes
// minutes -1, which does.
void CountdownTimer::splitTimeLeft() {
    minutes = static_cast<int>(std::floor(timeLeft / 60.0f));
    seconds = static_cast<int>(std::floor(timeLeft - 60.0f * static_cast<float>(minutes)));
    if (seconds > 59) seconds = 59;
    if (minutes < 0) {
        stop = true;
        minutes = 0;
        seconds = 0;
    }
}

eng::Routine CountdownTimer::UpdateTimeTextDisplay() {
    for (;;) {
        if (stop) co_return;
        if (timeLeft > timeTextStartsFlashing) {
            setText(format(minutes, seconds));
            co_await eng::waitSeconds(0.2);
            continue;
        }
        setText(format(minutes, seconds));
        if (uiText) uiText->color = flashingColor;
        co_await eng::waitSeconds(timeBetweenTimerTextFlashes);
        // DisableTimerText makes its own check, so with 0.01 left and the timer running the text
        // stays enabled for another pass.
        if (timeLeft < 0.02f) DisableTimerText();
        setText("");
        co_await eng::waitSeconds(timeBetweenTimerTextFlashes);
    }
}

}  // namespace game
