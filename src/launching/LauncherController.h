#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/LaunchRules.h"
#include "gameplay/PlayEffects.h"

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
class LauncherController : public Launches {
public:
    std::vector<eng::SceneObject*> bottomFruitLaunchers;
    std::vector<eng::SceneObject*> sideFruitLaunchers;
    /// The salvo values in use: the mode's (scene data), each stage of the opening, once
    /// reached, sets the ones it carries.
    SalvoRules salvo;
    int freezeBananaPowerUpCount = 1;
    int frenzyBananaPowerUpCount = 1;
    int twoTimesScoreBananaPowerUpCount = 1;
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
    /// The mode's opening, in order of `from` (scene data; empty: the salvo values for good).
    std::vector<LaunchStage> ramp;
    float playSeconds = 0.0f;  ///< game seconds of scheduling steps so far
    int rampStage = -1;        ///< the stage in use; -1 before the first

    /// The size of the next fruit salvo and of the next bomb salvo.
    int fruitSalvo() const { return fruitSalvo_; }
    int bombSalvo() const { return bombSalvo_; }

    /// The scheduling step; the game controller calls it once a frame while the game runs.
    void ReduceLaunchTimersAndLaunchObjects();
    void launchStep() override { ReduceLaunchTimersAndLaunchObjects(); }
    void RequestFruitSalvoFromBottom(int numOfFruit);
    void RequestOtherObjectSalvoFromBottomLauncher(int numOfOtherProjectiles, int objectType);
    void RequestFruitSalvoFromSide(int numOfFruit);

protected:
    void onCreate() override;
    void onStart() override;

private:
    void fruitStep();
    void bombStep();
    void countdownReset() { countdown_ = salvo.timeBetweenLaunches; }
    void launch(const LaunchChoice& choice, ObjectType bomb);
    void followRamp();
    bool bombsHeldBack() const;
    void powerUpChoice();
    FruitLauncher* randomBottomLauncher();
    eng::Routine WaitToLaunchBottomFruit();
    eng::Routine WaitToLaunchBottomOtherObject(int objectType);
    eng::Routine WaitToLaunchSideFruit();
    float countdown_ = 0.0f;  ///< game seconds to the next decision
    int fruitSalvo_ = 1;
    int bombSalvo_ = 1;
};

}  // namespace game
