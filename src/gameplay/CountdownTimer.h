#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Image.h"

namespace eng {
class Text;
class AudioSource;
}  // namespace eng

namespace game {

/// The round clock of Arcade and Relax: counts game time down, shows m:ss, flashes near the end
/// and plays a warning sound in the last 6 seconds.
class CountdownTimer : public eng::Component {
public:
    float timeTextStartsFlashing = 10.0f;       ///< seconds left
    float timeBetweenTimerTextFlashes = 0.25f;  ///< seconds shown, then blanked
    float timeLeft = 0.0f;                      ///< seconds
    bool stop = true;
    int minutes = 0;
    int seconds = 0;
    eng::Text* uiText = nullptr;
    eng::Color startColor{1.0f};
    eng::Color flashingColor{1.0f, 0.25f, 0.2f, 1.0f};
    eng::AudioSource* aSource = nullptr;
    bool loopOnce = false;

    void StartTimer(float from);
    /// Hides the text unless the timer is still counting with time left.
    void DisableTimerText();

    /// "{0:0}:{1:00}": minutes without a leading zero, seconds as two digits.
    static std::string format(int minutes, int seconds);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    eng::Routine UpdateTimeTextDisplay();
    bool started_ = false;  ///< StartTimer has run: before it the round has not begun
    void setText(const std::string& s);
    /// Minutes and seconds from the time left; past zero the timer stops at 0:00.
    void splitTimeLeft();
};

}  // namespace game
