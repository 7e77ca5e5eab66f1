#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "launching/LaunchStage.h"

namespace eng {
class SceneObject;
}

namespace game {

class FruitLauncher;
class CountdownTimer;
class FreezeEffect;
class FrenzyEffect;
class TwoTimesScoreEffect;

/// Decides frame by frame when objects are thrown, how many, of which kind and from which
/// launchers. Each object of a salvo is thrown by its own routine after its own random wait.
class LauncherController : public eng::Component {
public:
    std::vector<eng::SceneObject*> bottomFruitLaunchers;
    int bottomLauncherSalvoAmount = 1;
    std::vector<eng::SceneObject*> sideFruitLaunchers;
    int sideLauncherSalvoAmount = 4;
    float minWaitTime = 0.0f;  ///< game seconds before each object of a bottom salvo
    float maxWaitTime = 0.9f;
    float timeBetweenLaunches = 2.2f;  ///< countdown to the next decision, game seconds
    int maximumSimultaneousFruitLaunches = 5;
    int resetFruitLauncherAmount = 2;
    int BombSalvoAmount = 1;
    int maxBombSalvoAmt = 3;
    int powerUpSalvoAmount = 0;
    int freezeBananaPowerUpCount = 1;
    int frenzyBananaPowerUpCount = 1;
    int twoTimesScoreBananaPowerUpCount = 1;
    float initialTimeBetweenLaunches = 2.2f;
    std::vector<FruitLauncher*> bottomLaunchersScriptReference;
    std::vector<FruitLauncher*> sideLaunchersScriptReference;
    CountdownTimer* timer = nullptr;
    FreezeEffect* freezeEffectReference = nullptr;
    FrenzyEffect* frenzyEffectReference = nullptr;
    TwoTimesScoreEffect* twoTimesScoreEffectReference = nullptr;
    int cycleThruSideLaunchersForFrenzy = 0;
    int numOfTimesFreezeBananaLaunched = 0;
    int numOfTimesFrenzyBananaLaunched = 0;
    int numOfTimesScoreTimesTwoLaunched = 0;
    /// The mode's opening, in order of `from` (scene data; empty: the values above for good).
    /// Each stage, once reached, sets the launch values it carries.
    std::vector<LaunchStage> ramp;
    float playSeconds = 0.0f;  ///< game seconds of scheduling steps so far
    int rampStage = -1;        ///< the stage in use; -1 before the first

    /// The scheduling step; the game controller calls it once a frame while the game runs.
    void ReduceLaunchTimersAndLaunchObjects();
    void RequestFruitSalvoFromBottom(int numOfFruit);
    void RequestOtherObjectSalvoFromBottomLauncher(int numOfOtherProjectiles, int objectType);
    void RequestFruitSalvoFromSide(int numOfFruit);

protected:
    void onCreate() override;
    void onStart() override;

private:
    void fruitStep();
    void bombStep();
    void countdownReset() { timeBetweenLaunches = initialTimeBetweenLaunches; }
    void followRamp();
    bool bombsHeldBack() const;
    void powerUpChoice();
    FruitLauncher* randomBottomLauncher();
    eng::Routine WaitToLaunchBottomFruit();
    eng::Routine WaitToLaunchBottomOtherObject(int objectType);
    eng::Routine WaitToLaunchSideFruit();
};

}  // namespace game
