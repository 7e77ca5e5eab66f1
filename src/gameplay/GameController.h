#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/GameModes.h"
#include "gameplay/Round.h"

namespace eng {
class SceneObject;
class Text;
class AudioSource;
}  // namespace eng

namespace game {

class CountdownTimer;
class Launches;
class Round;

/// Starts the round of its scene's mode, keeps the score texts current, drives the launch
/// controller every frame, ends the game and stores the best score and the experience.
class GameController : public eng::Component {
public:
    CountdownTimer* roundTimer = nullptr;
    eng::SceneObject* gameOverPanel = nullptr;
    std::vector<eng::SceneObject*> blueXClassicMode;  ///< miss marks, unmissed look (modes that count misses)
    std::vector<eng::SceneObject*> redXClassicMode;   ///< the same marks, missed look
    eng::Text* bestText = nullptr;                    ///< the HUD's best score of the mode
    eng::SceneObject* slicerGO = nullptr;
    float waitForMenuAtEnd = 1.5f;  ///< game seconds from game over to the in-game menu
    eng::AudioSource* aSource = nullptr;
    bool missSoundPlayed[3] = {false, false, false};  ///< per miss mark: its sound has played

    /// A game-over bomb: five misses, and where misses count every mark red and the slicer gone.
    void TakeFruitAndEndGame();
    void LocalPauseAndSettingsMenuCall();
    void slowUpdate();
    void UpdateUIText();
    /// The round this controller runs (on the same object).
    Round& round() const { return *round_; }
    GameModes mode() const { return round_->mode(); }
    bool gameIsRunning() const { return round_->running(); }

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

private:
    void MonitorGameState();
    void UpdateHighestScore(int amt);
    void UpdatePlayerExperienceAndLevel(int fruitDestroyed);
    void startRound();
    /// The mark of the latest miss turns red, with the miss sound the first time.
    void showMiss(int missed, int missesToLose);
    void playMissSound();
    void launchStep();
    void gameOver(int fruitCut);
    /// The game-over panel's round score and new-best mark, and the best everywhere it shows.
    void showRoundResult(int score, int best);
    static void setActive(const std::vector<eng::SceneObject*>& marks, std::size_t index, bool on);
    eng::Routine ChooseGameModeAndCallRoundStart();
    eng::Routine showBannerSoon();
    eng::Routine showInterstitialSoon();
    Round* round_ = nullptr;
    eng::Ref<Launches> launcher_;
};

}  // namespace game
