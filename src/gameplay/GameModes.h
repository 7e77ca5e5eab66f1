#pragma once
#include <cstdint>

namespace game {

/// The mode of a mode scene's game controller.
enum class GameModes : std::int32_t { Classic = 0, Arcade = 1, Relax = 2 };

/// The kind of a bomb or banana; also the index of its pool.
enum class ObjectType : std::int32_t {
    TwoTimesScoreBanana = 0,
    FrenzyBanana = 1,
    FreezeBanana = 2,
    MinusTenBomb = 3,
    GameOverBomb = 4,
};

/// "Classic", "Arcade", "Relax", or "" for a value outside the enumeration.
const char* modeName(GameModes m);

/// Build indexes of the scenes.
namespace sceneIndex {
constexpr int kStart = 0;
constexpr int kMainMenu = 1;
constexpr int kClassic = 2;
constexpr int kArcade = 3;
constexpr int kRelax = 4;
}  // namespace sceneIndex

}  // namespace game
