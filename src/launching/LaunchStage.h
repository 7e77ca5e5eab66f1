#pragma once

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

}  // namespace game
