#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "gameplay/GameModes.h"
#include "gameplay/LaunchRules.h"
#include "gameplay/StoredRecords.h"

namespace game {

/// An achievement of a mode, unlocked when the stored best reaches `score` exactly.
struct Achievement {
    const char* name;   ///< the game services' name
    const char* label;  ///< as the achievements screen shows it
    int score;
};

constexpr std::size_t kObjectTypes = 5;

/// Everything that makes one mode differ from the others. Every reader takes its values from
/// here, so a mode is changed in one place.
struct ModeRules {
    GameModes mode;
    int scene;                 ///< build index of the mode's scene
    const char* name;          ///< "Classic": the log line at the round's start, the achievements' goals
    const char* title;         ///< the info pop-up's heading and the in-game menu's cut-fruit label
    const char* info;          ///< the info pop-up's text
    float roundStartDelay;     ///< game seconds from the continue button to the round's start
    float roundSeconds;        ///< the round's length in game seconds; 0: no timer
    const char* warningSound;  ///< the game controller's sound: a miss, or the last seconds
    SalvoRules salvos;
    LaunchRules launches;
    std::span<const LaunchStage> ramp;     ///< the opening (empty: the salvo values for good)
    std::array<int, kObjectTypes> pooled;  ///< bombs and bananas pooled, by `ObjectType`
    const char* leaderboard;
    const char* highestKey;   ///< the stored best score
    const char* gameOverKey;  ///< the stored count of game overs
    std::array<Achievement, 2> achievements;
    const char* spotTitle;  ///< the house spot that points players at this mode ("" for none)
    const char* spotBody;
    int bombPenalty = 0;  ///< points a minus-ten bomb takes (never below zero)
    /// Misses that end the round, each shown by a mark (0: misses end nothing and show nothing).
    int missesToLose = 0;
    bool doubleScore = false;                ///< a double-score banana doubles the cuts' points
    int gameOversPerAd = 1;                  ///< a full-screen ad after every this many game overs
    const char* roundLengthImage = nullptr;  ///< the round-start image of the round's length

    constexpr bool timed() const { return roundSeconds > 0.0f; }
};

namespace detail {
// Three misses end a Classic game, so it opens gently: single fruit with time to read each
// throw, then small, tight salvos that one swipe can take together, bombs later.
inline constexpr LaunchStage kClassicRamp[] = {
    {.from = 0.0f,
     .timeBetweenLaunches = 2.6f,
     .maxWaitTime = 0.4f,
     .maximumSimultaneousFruitLaunches = 2,
     .resetFruitLauncherAmount = 1,
     .bombs = false},
    {.from = 10.0f,
     .timeBetweenLaunches = 2.4f,
     .maxWaitTime = 0.1f,
     .maximumSimultaneousFruitLaunches = 4,
     .resetFruitLauncherAmount = 2,
     .bombs = false},
    {.from = 20.0f,
     .timeBetweenLaunches = 2.3f,
     .maxWaitTime = 0.1f,
     .maximumSimultaneousFruitLaunches = 5,
     .resetFruitLauncherAmount = 3,
     .bombs = false},
    {.from = 30.0f,
     .timeBetweenLaunches = 2.3f,
     .maxWaitTime = 0.2f,
     .maximumSimultaneousFruitLaunches = 6,
     .resetFruitLauncherAmount = 3,
     .maxBombSalvoAmt = 2},
    {.from = 50.0f,
     .timeBetweenLaunches = 2.2f,
     .maxWaitTime = 0.4f,
     .maximumSimultaneousFruitLaunches = 6,
     .resetFruitLauncherAmount = 3,
     .maxBombSalvoAmt = 3},
};

// Indexed by `GameModes`.
inline constexpr ModeRules kModeRules[] = {
    {.mode = GameModes::Classic,
     .scene = sceneIndex::kClassic,
     .name = "Classic",
     .title = "CLASSIC",
     .info = "Slice every fruit before it falls.\nThree fruit missed and the game is over.\nNever touch a bomb!",
     .roundStartDelay = 0.0f,
     .roundSeconds = 0.0f,
     .warningSound = "miss",
     .salvos = {},
     .launches = {.byRoll = {{{Throw::Fruit}, {Throw::Bombs, -1}, {Throw::Bombs, 1, true}}},
                  .bomb = ObjectType::GameOverBomb},
     .ramp = kClassicRamp,
     .pooled = {0, 0, 0, 0, 3},  // game-over bombs only
     .leaderboard = "leaderboard_classic",
     .highestKey = keys::highestClassic,
     .gameOverKey = keys::overClassic,
     .achievements = {{{"proficent", "Proficient", 2500}, {"expert", "Expert", 5000}}},
     .spotTitle = "",
     .spotBody = "",
     .missesToLose = 3,
     .gameOversPerAd = 2},
    {.mode = GameModes::Arcade,
     .scene = sceneIndex::kArcade,
     .name = "Arcade",
     .title = "ARCADE",
     .info =
         "60 seconds: slice all you can.\nBombs cost 10 points.\nBananas freeze time, start a frenzy\nor double your score.",
     .roundStartDelay = 3.5f,
     .roundSeconds = 60.0f,
     .warningSound = "timerWarning",
     .salvos = {},
     .launches = {.byRoll = {{{Throw::Fruit}, {Throw::Bombs}, {Throw::PowerUp}}}, .bomb = ObjectType::MinusTenBomb},
     .ramp = {},
     .pooled = {3, 3, 3, 3, 0},  // every banana and the minus-ten bomb
     .leaderboard = "leaderboard_arcade",
     .highestKey = keys::highestArcade,
     .gameOverKey = keys::overArcade,
     .achievements = {{{"skilled", "Skilled", 5500}, {"master", "Master", 8000}}},
     .spotTitle = "TRY ARCADE MODE",
     .spotBody = "Sixty seconds, bananas that freeze time,\nfrenzies and double scores.",
     .bombPenalty = 10,
     .doubleScore = true,
     .roundLengthImage = "ui/text_60"},
    {.mode = GameModes::Relax,
     .scene = sceneIndex::kRelax,
     .name = "Relax",
     .title = "RELAX",
     .info = "90 seconds of fruit and nothing else.\nNo bombs, no misses: just slice.",
     .roundStartDelay = 3.5f,
     .roundSeconds = 90.0f,
     .warningSound = "timerWarning",
     .salvos = {.bottomLauncherSalvoAmount = 2, .maximumSimultaneousFruitLaunches = 6},
     .launches = {.byRoll = {{{Throw::Fruit}, {Throw::Fruit}, {Throw::Fruit}}}},
     .ramp = {},
     .pooled = {0, 0, 0, 0, 0},  // fruit only
     .leaderboard = "leaderboard_relax",
     .highestKey = keys::highestRelax,
     .gameOverKey = keys::overRelax,
     .achievements = {{{"advance", "Advanced", 7500}, {"excellent", "Excellent", 10000}}},
     .spotTitle = "TRY RELAX MODE",
     .spotBody = "Ninety seconds of fruit.\nNo bombs. No misses. Just the blade.",
     .roundLengthImage = "ui/text_90"},
};

constexpr bool indexedByMode() {
    for (std::size_t i = 0; i < std::size(kModeRules); ++i)
        if (static_cast<std::size_t>(kModeRules[i].mode) != i) return false;
    return std::size(kModeRules) == 3;
}
static_assert(indexedByMode(), "one row per mode, in GameModes order");
}  // namespace detail

/// Every mode's rules, in `GameModes` order.
constexpr std::span<const ModeRules> allModeRules() { return detail::kModeRules; }

/// The rules of `mode` (Classic's for a value outside the enumeration).
constexpr const ModeRules& modeRules(GameModes mode) {
    const auto i = static_cast<std::size_t>(mode);
    return i < std::size(detail::kModeRules) ? detail::kModeRules[i] : detail::kModeRules[0];
}

}  // namespace game
