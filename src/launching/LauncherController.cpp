#include "launching/LauncherController.h"

#include "engine/core/Engine.h"
#include "gameplay/CountdownTimer.h"
#include "gameplay/GameModes.h"
#include "gameplay/Round.h"
#include "gameplay/SceneLookup.h"
#include "gameplay/Tags.h"
#include "launching/FruitLauncher.h"
#include "powerups/FreezeEffect.h"
#include "powerups/FrenzyEffect.h"
#include "powerups/TwoTimesScoreEffect.h"

namespace game {

namespace {
std::vector<FruitLauncher*> launchersOf(const std::vector<eng::SceneObject*>& objects) {
    std::vector<FruitLauncher*> out;
    for (auto* o : objects) out.push_back(o ? o->get<FruitLauncher>() : nullptr);
    return out;
}
}  // namespace

void LauncherController::onCreate() {
    timer = object().get<CountdownTimer>();
    freezeEffectReference = componentOnTagged<FreezeEffect>(world(), Tags::freezeEffectGameObjectTag);
    frenzyEffectReference = componentOnTagged<FrenzyEffect>(world(), Tags::frenzyEffectGameObjectTag);
    twoTimesScoreEffectReference = componentOnTagged<TwoTimesScoreEffect>(world(), Tags::twoTimesScoreEffectGameObjectTag);
    bottomFruitLaunchers = world().findAllWithTag(Tags::bottomFruitLaunchers);
    sideFruitLaunchers = world().findAllWithTag(Tags::sideFruitLaunchers);
    bottomLaunchersScriptReference = launchersOf(bottomFruitLaunchers);
    sideLaunchersScriptReference = launchersOf(sideFruitLaunchers);
}

void LauncherController::onStart() { initialTimeBetweenLaunches = timeBetweenLaunches; }

void LauncherController::followRamp() {
    int stage = rampStage;
    while (stage + 1 < static_cast<int>(ramp.size()) && playSeconds >= ramp[static_cast<std::size_t>(stage + 1)].from)
        ++stage;
    if (stage == rampStage) return;
    rampStage = stage;
    const LaunchStage& s = ramp[static_cast<std::size_t>(stage)];
    // The first stage also sets the countdown now running; later ones take effect at the next reset.
    if (stage == 0) timeBetweenLaunches = s.timeBetweenLaunches;
    initialTimeBetweenLaunches = s.timeBetweenLaunches;
    minWaitTime = s.minWaitTime;
    maxWaitTime = s.maxWaitTime;
    maximumSimultaneousFruitLaunches = s.maximumSimultaneousFruitLaunches;
    resetFruitLauncherAmount = s.resetFruitLauncherAmount;
    maxBombSalvoAmt = s.maxBombSalvoAmt;
    // A size left above the new maximum would grow for good: it only falls back on equality.
    if (bottomLauncherSalvoAmount >= maximumSimultaneousFruitLaunches) bottomLauncherSalvoAmount = resetFruitLauncherAmount;
    if (BombSalvoAmount > maxBombSalvoAmt) BombSalvoAmount = maxBombSalvoAmt;
}

bool LauncherController::bombsHeldBack() const { return rampStage >= 0 && !ramp[static_cast<std::size_t>(rampStage)].bombs; }

void LauncherController::ReduceLaunchTimersAndLaunchObjects() {
    const float dt = engine().time().deltaTime();
    playSeconds += dt;
    followRamp();
    timeBetweenLaunches -= dt;
    if (timeBetweenLaunches > 0.0f) return;
    eng::Random& random = engine().random();
    int roll = random.range(0, 3);
    const Round* round = Round::in(world());
    const GameModes mode = round ? round->mode() : GameModes::Classic;
    // While the opening holds bombs back, a bomb decision becomes a fruit one.
    const bool bombRoll = mode == GameModes::Classic ? roll != 0 : (mode == GameModes::Arcade && roll == 1);
    if (bombRoll && bombsHeldBack()) roll = 0;
    // The time left counts only while the round timer runs: before the round starts it is 0,
    // whatever the scene preset, so nothing is thrown in the lead-in.
    const float t = timer && !timer->stop ? timer->timeLeft : 0.0f;
    switch (mode) {
        case GameModes::Relax:
            if (t > 1.5f) {
                RequestFruitSalvoFromBottom(bottomLauncherSalvoAmount);
                fruitStep();
            }
            break;
        case GameModes::Arcade:
            if (roll == 0 && t > 1.5f) {
                RequestFruitSalvoFromBottom(bottomLauncherSalvoAmount);
                fruitStep();
            } else if (roll == 1 && t > 1.5f) {
                RequestFruitSalvoFromBottom(BombSalvoAmount + 2);
                RequestOtherObjectSalvoFromBottomLauncher(BombSalvoAmount, static_cast<int>(ObjectType::MinusTenBomb));
                bombStep();
            } else if (roll == 2 && t > 1.5f && t < 40.0f) {
                RequestFruitSalvoFromBottom(powerUpSalvoAmount + 4);
                powerUpChoice();
                countdownReset();
            }
            break;
        case GameModes::Classic:
            if (roll == 0) {
                if (!round || round->misses() <= 2) {
                    RequestFruitSalvoFromBottom(bottomLauncherSalvoAmount);
                    fruitStep();
                }
            } else {
                RequestFruitSalvoFromBottom(BombSalvoAmount + 2);
                RequestOtherObjectSalvoFromBottomLauncher(roll == 1 ? BombSalvoAmount - 1 : 1,
                                                          static_cast<int>(ObjectType::GameOverBomb));
                bombStep();
            }
            break;
    }
    if (bottomLauncherSalvoAmount == maximumSimultaneousFruitLaunches) bottomLauncherSalvoAmount = resetFruitLauncherAmount;
}

void LauncherController::fruitStep() {
    ++bottomLauncherSalvoAmount;
    countdownReset();
}

void LauncherController::bombStep() {
    ++BombSalvoAmount;
    countdownReset();
    if (BombSalvoAmount > maxBombSalvoAmt)
        BombSalvoAmount = maxBombSalvoAmt > 1 ? engine().random().range(1, maxBombSalvoAmt) : 1;
}

void LauncherController::powerUpChoice() {
    const int second = engine().random().range(0, 3);
    auto fruitInstead = [this] {
        RequestFruitSalvoFromBottom(bottomLauncherSalvoAmount);
        ++bottomLauncherSalvoAmount;
    };
    switch (second) {
        case 0:
            if (freezeEffectReference && !freezeEffectReference->freezeEffectIsOn && numOfTimesFreezeBananaLaunched <= 1) {
                RequestOtherObjectSalvoFromBottomLauncher(freezeBananaPowerUpCount,
                                                          static_cast<int>(ObjectType::FreezeBanana));
                ++numOfTimesFreezeBananaLaunched;
            } else {
                fruitInstead();
            }
            break;
        case 1:
            if (frenzyEffectReference && !frenzyEffectReference->frenzyEffectIsOn && numOfTimesFrenzyBananaLaunched <= 1) {
                RequestOtherObjectSalvoFromBottomLauncher(frenzyBananaPowerUpCount,
                                                          static_cast<int>(ObjectType::FrenzyBanana));
                ++numOfTimesFrenzyBananaLaunched;
            } else {
                fruitInstead();
            }
            break;
        default:
            if (twoTimesScoreEffectReference && !twoTimesScoreEffectReference->twoTimesScoreIsOn &&
                numOfTimesScoreTimesTwoLaunched <= 1) {
                RequestOtherObjectSalvoFromBottomLauncher(twoTimesScoreBananaPowerUpCount,
                                                          static_cast<int>(ObjectType::TwoTimesScoreBanana));
                ++numOfTimesScoreTimesTwoLaunched;
            } else {
                fruitInstead();
            }
            break;
    }
}

void LauncherController::RequestFruitSalvoFromBottom(int numOfFruit) {
    for (int n = 0; n < numOfFruit; ++n) startRoutine(WaitToLaunchBottomFruit());
}

void LauncherController::RequestOtherObjectSalvoFromBottomLauncher(int numOfOtherProjectiles, int objectType) {
    for (int n = 0; n < numOfOtherProjectiles; ++n) startRoutine(WaitToLaunchBottomOtherObject(objectType));
}

void LauncherController::RequestFruitSalvoFromSide(int numOfFruit) {
    for (int n = 0; n < numOfFruit; ++n) startRoutine(WaitToLaunchSideFruit());
}

FruitLauncher* LauncherController::randomBottomLauncher() {
    if (bottomLaunchersScriptReference.empty()) return nullptr;
    const int i = engine().random().range(0, static_cast<int>(bottomLaunchersScriptReference.size()));
    return bottomLaunchersScriptReference[static_cast<std::size_t>(i)];
}

eng::Routine LauncherController::WaitToLaunchBottomFruit() {
    co_await eng::waitSeconds(engine().random().range(minWaitTime, maxWaitTime));
    if (FruitLauncher* l = randomBottomLauncher()) l->LoadAndFireRandomFruit();
}

eng::Routine LauncherController::WaitToLaunchBottomOtherObject(int objectType) {
    co_await eng::waitSeconds(engine().random().range(minWaitTime, maxWaitTime));
    if (FruitLauncher* l = randomBottomLauncher()) l->LoadAndFireOtherObject(objectType);
}

eng::Routine LauncherController::WaitToLaunchSideFruit() {
    co_await eng::waitSeconds(engine().random().range(0.0f, 5.0f));
    if (sideLaunchersScriptReference.empty()) co_return;
    if (cycleThruSideLaunchersForFrenzy > static_cast<int>(sideLaunchersScriptReference.size()) - 1)
        cycleThruSideLaunchersForFrenzy = 0;
    if (FruitLauncher* l = sideLaunchersScriptReference[static_cast<std::size_t>(cycleThruSideLaunchersForFrenzy)])
        l->LoadAndFireRandomFruit();
    ++cycleThruSideLaunchersForFrenzy;
}

}  // namespace game
