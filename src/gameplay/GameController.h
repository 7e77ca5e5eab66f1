#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/GameModes.h"

namespace eng {
class SceneObject;
class Text;
class AudioSource;
}  // namespace eng

namespace game {

class CountdownTimer;

/// Starts the round of its scene's mode, keeps the score texts current, drives the launch
/// controller every frame, ends the game and stores the best score and the experience.
class GameController : public eng::Component {
public:
    static inline eng::Ref<GameController> GameControllerInstance;
    CountdownTimer* roundTimer = nullptr;
    GameModes gameModes = GameModes::Classic;
    eng::SceneObject* gameOverPanel = nullptr;
    std::vector<eng::SceneObject*> blueXClassicMode;  ///< miss marks, unmissed look
    std::vector<eng::SceneObject*> redXClassicMode;   ///< the same marks, missed look
    eng::Text* classicText = nullptr;
    eng::Text* arcadeText = nullptr;
    eng::Text* relaxText = nullptr;
    eng::Text* classicHighestText = nullptr;
    eng::Text* arcadeHighestText = nullptr;
    eng::Text* relaxHighestText = nullptr;
    eng::SceneObject* slicerGO = nullptr;
    bool gameHasStarted = false;
    bool gameIsRunning = false;
    float waitForMenuAtEnd = 1.5f;  ///< game seconds from game over to the in-game menu
    static inline int FruitcutscoreClassic = 0;
    static inline int FruitcutscoreArcade = 0;
    static inline int FruitcutscoreRelax = 0;
    eng::AudioSource* aSource = nullptr;
    bool missSoundPlayed[3] = {false, false, false};  ///< per miss mark: its sound has played

    /// A game-over bomb: five misses, and in Classic every mark red and the slicer gone.
    void TakeFruitAndEndGame();
    void LocalPauseAndSettingsMenuCall();
    void slowUpdate();
    void UpdateUIText();

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void MonitorGameState();
    void UpdateHighestScore(int amt);
    void UpdatePlayerExperienceAndLevel(int fruitDestroyed);
    void StartClassicModeGame(bool hasTimer, float gameTime);
    void StartArcadeModeGame(bool hasTimer, float gameTime);
    void StartRelaxModeGame(bool hasTimer, float gameTime);
    void playMissSound();
    void launchStep();
    void gameOver(int fruitCut);
    /// The game-over panel's round score and new-best mark, and the best everywhere it shows.
    void showRoundResult(int score, int best);
    static void setActive(const std::vector<eng::SceneObject*>& marks, std::size_t index, bool on);
    eng::Routine ChooseGameModeAndCallRoundStart();
    eng::Routine showBannerSoon();
    eng::Routine showInterstitialSoon();
    int bestAtStart_ = 0;  ///< the mode's stored best when the round began
};

}  // namespace game
