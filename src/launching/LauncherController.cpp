/*
 * Schedules the throws of a round. Each step advances the play time, applies the opening's current
 * stage and runs down a countdown; at zero a random roll picks fruit, bombs or a power-up from the
 * mode's rules. If the rules allow the throw, a salvo is requested as one routine per object, and
 * each routine waits its own random time before it picks a launcher. The salvo sizes carry over
 * from one decision to the next, growing and falling back within the limits in `salvo`. References
 * and launchers are gathered on creation, before the starting values are copied.
 */
#include "launching/LauncherController.h"

#include "engine/core/Engine.h"
#include "gameplay/CountdownTimer.h"
#include "gameplay/GameModes.h"
#include "gameplay/ModeRules.h"
#include "gameplay/Round.h"
#include "gameplay/SceneLookup.h"
#include "gameplay/Tags.h"
#include "launching/FruitLauncher.h"
#include "powerups/FreezeEffect.h"
#include "powerups/FrenzyEffect.h"
#include "powerups/TwoTimesScoreEffect.h"

namespace game {

namespace {
// Keeps a null for an object without a launcher, so the result has the same length and order as
// `objects`. Users must test the entry they pick.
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

// Copies the starting values into working state; later changes to the salvo amounts in `salvo` do
// not reach these sizes.
void LauncherController::onStart() {
    countdown_ = salvo.timeBetweenLaunches;
    fruitSalvo_ = salvo.bottomLauncherSalvoAmount;
    bombSalvo_ = salvo.bombSalvoAmount;
}

// Moves to the last stage whose `from` has been reached, passing over several at once if a step is
// long. With stages from 0, 10 and 20, playSeconds 12 selects index 1. The search stops at the
// first stage not yet reached, so `ramp` must be sorted by `from`. An empty ramp leaves rampStage
// at -1 and `salvo` untouched.
void LauncherController::followRamp() {
    int stage = rampStage;
    while (stage + 1 < static_cast<int>(ramp.size()) && playSeconds >= ramp[static_cast<std::size_t>(stage + 1)].from)
        ++stage;
    if (stage == rampStage) return;
    rampStage = stage;
    const LaunchStage& s = ramp[static_cast<std::size_t>(stage)];
    // The first stage also sets the countdown now running; later ones take effect at the next reset.
    if (stage == 0) countdown_ = s.timeBetweenLaunches;
    salvo.timeBetweenLaunches = s.timeBetweenLaunches;
    salvo.minWaitTime = s.minWaitTime;
    salvo.maxWaitTime = s.maxWaitTime;
    salvo.maximumSimultaneousFruitLaunches = s.maximumSimultaneousFruitLaunches;
    salvo.resetFruitLauncherAmount = s.resetFruitLauncherAmount;
    salvo.maxBombSalvoAmt = s.maxBombSalvoAmt;
    // A size left above the new maximum would grow for good: it only falls back on equality.
    if (fruitSalvo_ >= salvo.maximumSimultaneousFruitLaunches) fruitSalvo_ = salvo.resetFruitLauncherAmount;
    // Bomb salvos are capped at the new maximum rather than reset: a size of 3 under a new maximum
    // of 2 becomes 2.
    if (bombSalvo_ > salvo.maxBombSalvoAmt) bombSalvo_ = salvo.maxBombSalvoAmt;
}

bool LauncherController::bombsHeldBack() const { return rampStage >= 0 && !ramp[static_cast<std::size_t>(rampStage)].bombs; }

// Only a throw that goes ahead resets the countdown, through launch(). When the rules refuse one,
// the countdown stays at or below zero and the next step rolls again, so throwing resumes as soon
// as a roll is allowed.
void LauncherController::ReduceLaunchTimersAndLaunchObjects() {
    const float dt = engine().time().deltaTime();
    playSeconds += dt;
    followRamp();
    countdown_ -= dt;
    if (countdown_ > 0.0f) return;
    // The upper end is excluded, so the roll is 0, 1 or 2 and `byRoll` needs an entry for each.
    const int roll = engine().random().range(0, 3);
    const Round* round = Round::in(world());
    // Without a round in the world the classic rules apply.
    const ModeRules& rules = modeRules(round ? round->mode() : GameModes::Classic);
    const LaunchRules& launches = rules.launches;
    const LaunchChoice* choice = &launches.byRoll[static_cast<std::size_t>(roll)];
    // While the opening holds bombs back, a bomb decision becomes a fruit one.
    if (choice->what == Throw::Bombs && bombsHeldBack()) choice = &launches.byRoll[0];
    // The time left counts only while the round timer runs: before the round starts it is 0,
    // whatever the scene preset, so nothing is thrown in the lead-in.
    const float t = timer && !timer->stop ? timer->timeLeft : 0.0f;
    // In a timed mode nothing is thrown during the last quietSeconds; an untimed mode ignores the
    // clock.
    bool throws = !rules.timed() || t > launches.quietSeconds;
    // Fruit stops once the player has used up the allowed misses; bomb and power-up choices are
    // not held by this test.
    if (choice->what == Throw::Fruit && rules.missesToLose > 0 && round)
        throws = throws && round->misses() < rules.missesToLose;
    if (choice->what == Throw::PowerUp && rules.timed()) throws = throws && t < launches.powerUpsUnderSeconds;
    if (throws) launch(*choice, launches.bomb);
    // The equality test works because a decision raises the size by at most one. With a maximum of
    // 5 and a reset size of 2, salvos run 2, 3, 4 and then 2 again, so the maximum itself is not
    // thrown.
    if (fruitSalvo_ == salvo.maximumSimultaneousFruitLaunches) fruitSalvo_ = salvo.resetFruitLauncherAmount;
}

void LauncherController::launch(const LaunchChoice& choice, ObjectType bomb) {
    switch (choice.what) {
        case Throw::Fruit:
            RequestFruitSalvoFromBottom(fruitSalvo_);
            fruitStep();
            break;
        case Throw::Bombs:
            // Bombs come mixed with fruit: with bombSalvo_ at 2, four fruits are requested, plus
            // either the fixed number of bombs or 2 + choice.bombs.
            RequestFruitSalvoFromBottom(bombSalvo_ + 2);
            RequestOtherObjectSalvoFromBottomLauncher(choice.fixedBombs ? choice.bombs : bombSalvo_ + choice.bombs,
                                                      static_cast<int>(bomb));
            bombStep();
            break;
        case Throw::PowerUp:
            RequestFruitSalvoFromBottom(salvo.powerUpSalvoAmount + 4);
            // Adds a banana, or a further fruit salvo, to the fruit just requested.
            powerUpChoice();
            countdownReset();
            break;
    }
}

void LauncherController::fruitStep() {
    ++fruitSalvo_;
    countdownReset();
}

// Past the maximum the size restarts at random below it: with a maximum of 3, a size of 4 becomes
// 1 or 2. A maximum of 1 would leave an empty range, so that case is set to 1 directly.
void LauncherController::bombStep() {
    ++bombSalvo_;
    countdownReset();
    if (bombSalvo_ > salvo.maxBombSalvoAmt)
        bombSalvo_ = salvo.maxBombSalvoAmt > 1 ? engine().random().range(1, salvo.maxBombSalvoAmt) : 1;
}

// Picks one of three bananas with equal chance. A banana is requested only if its effect exists
// and is not running, and at most twice in this controller's life, since the counter must still be
// 0 or 1. Otherwise a fruit salvo takes its place. The counters rise once per request, whatever
// the number of bananas in it.
void LauncherController::powerUpChoice() {
    const int second = engine().random().range(0, 3);
    auto fruitInstead = [this] {
        RequestFruitSalvoFromBottom(fruitSalvo_);
        // Grows the salvo as fruitStep() does, but leaves the countdown to launch(), which resets
        // it after this method.
        ++fruitSalvo_;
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
    // One routine per object gives each its own wait and launcher, so a salvo is spread out in
    // time and place. A count of zero or less starts nothing.
    for (int n = 0; n < numOfFruit; ++n) startRoutine(WaitToLaunchBottomFruit());
}

void LauncherController::RequestOtherObjectSalvoFromBottomLauncher(int numOfOtherProjectiles, int objectType) {
    for (int n = 0; n < numOfOtherProjectiles; ++n) startRoutine(WaitToLaunchBottomOtherObject(objectType));
}

void LauncherController::RequestFruitSalvoFromSide(int numOfFruit) {
    for (int n = 0; n < numOfFruit; ++n) startRoutine(WaitToLaunchSideFruit());
}

// Gives null for an empty list and also when the chosen entry has no launcher; the calling routine
// then skips its throw.
FruitLauncher* LauncherController::randomBottomLauncher() {
    if (bottomLaunchersScriptReference.empty()) return nullptr;
    const int i = engine().random().range(0, static_cast<int>(bottomLaunchersScriptReference.size()));
    return bottomLaunchersScriptReference[static_cast<std::size_t>(i)];
}

eng::Routine LauncherController::WaitToLaunchBottomFruit() {
    co_await eng::waitSeconds(engine().random().range(salvo.minWaitTime, salvo.maxWaitTime));
    if (FruitLauncher* l = randomBottomLauncher()) l->LoadAndFireRandomFruit();
}

eng::Routine LauncherController::WaitToLaunchBottomOtherObject(int objectType) {
    co_await eng::waitSeconds(engine().random().range(salvo.minWaitTime, salvo.maxWaitTime));
    if (FruitLauncher* l = randomBottomLauncher()) l->LoadAndFireOtherObject(objectType);
}

// Side throws wait 0 to 5 seconds regardless of the salvo's wait times. They share one index, so
// successive throws go round the side launchers in list order.
eng::Routine LauncherController::WaitToLaunchSideFruit() {
    co_await eng::waitSeconds(engine().random().range(0.0f, 5.0f));
    if (sideLaunchersScriptReference.empty()) co_return;
    // Wrapped before use, so the index is valid here even if it was left one past the end by the
    // previous throw.
    if (cycleThruSideLaunchersForFrenzy > static_cast<int>(sideLaunchersScriptReference.size()) - 1)
        cycleThruSideLaunchersForFrenzy = 0;
    if (FruitLauncher* l = sideLaunchersScriptReference[static_cast<std::size_t>(cycleThruSideLaunchersForFrenzy)])
        l->LoadAndFireRandomFruit();
    // Advances even when the entry was null, so an object without a launcher cannot hold up the
    // cycle.
    ++cycleThruSideLaunchersForFrenzy;
}

}  // namespace game
