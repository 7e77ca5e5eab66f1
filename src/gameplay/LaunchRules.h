#pragma once
#include <array>

#include "gameplay/GameModes.h"

namespace game {

/// One step of a mode's opening: from `from` seconds of play (game seconds of the launch
/// controller's scheduling steps) on, the controller uses these launch values.
struct LaunchStage {
    float from = 0.0f;                 ///< seconds of play at which the stage begins
    float timeBetweenLaunches = 2.2f;  ///< the interval between decisions, game seconds
    float minWaitTime = 0.0f;          ///< game seconds before each object of a salvo
    float maxWaitTime = 0.9f;
    int maximumSimultaneousFruitLaunches = 5;  ///< the salvo size at which it falls back
    int resetFruitLauncherAmount = 2;          ///< the size it falls back to
    int maxBombSalvoAmt = 3;
    bool bombs = true;  ///< false: a bomb decision throws an ordinary fruit salvo instead
};

/// The launch controller's salvo values in a mode: where they start, and (through the
/// opening's stages) where they go.
struct SalvoRules {
    float timeBetweenLaunches = 2.2f;  ///< game seconds between decisions
    float minWaitTime = 0.0f;          ///< game seconds before each object of a salvo
    float maxWaitTime = 0.9f;
    int bottomLauncherSalvoAmount = 1;  ///< the first fruit salvo's size; it grows by one a salvo
    int maximumSimultaneousFruitLaunches = 5;
    int resetFruitLauncherAmount = 2;
    int bombSalvoAmount = 1;  ///< the first bomb salvo's size; it grows by one a salvo
    int maxBombSalvoAmt = 3;
    int powerUpSalvoAmount = 0;
    int sideLauncherSalvoAmount = 6;  ///< a frenzy's side salvo
};

/// What a launch decision throws.
enum class Throw { Fruit, Bombs, PowerUp };

/// One outcome of a launch decision's roll.
struct LaunchChoice {
    Throw what = Throw::Fruit;
    /// Bombs thrown (with two fruit more than the bomb salvo's size): the bomb salvo's size
    /// plus `bombs`, or `bombs` alone when `fixedBombs`.
    int bombs = 0;
    bool fixedBombs = false;
};

/// How a mode decides what to throw: a roll of 0, 1 or 2 picks a choice; a bomb choice while
/// the opening holds bombs back becomes the first choice (fruit).
struct LaunchRules {
    std::array<LaunchChoice, 3> byRoll{};
    ObjectType bomb = ObjectType::GameOverBomb;  ///< the bomb a bomb choice throws
    /// Timed rounds: nothing is thrown with this many seconds left or fewer, nor before the
    /// round's timer runs.
    float quietSeconds = 1.5f;
    float powerUpsUnderSeconds = 40.0f;  ///< timed rounds: power-ups only with less time left
};

}  // namespace game
