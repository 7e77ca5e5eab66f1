#pragma once
#include <cstdint>

#include "gameplay/GameModes.h"

namespace eng {
class SettingsStore;
}

namespace game {

/// The stored best score of a mode (0 when missing or without a store).
std::int32_t storedBestScore(const eng::SettingsStore* store, GameModes mode);

/// Offers a score as the mode's best. The stored best never goes down: it is written only when
/// the score is above it. Returns the best after the offer.
std::int32_t offerBestScore(eng::SettingsStore* store, GameModes mode, std::int32_t score);

}  // namespace game
