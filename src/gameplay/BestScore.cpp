/*
 * Reads and raises a mode's best score in the settings store, under the key that the mode's rules
 * name.
 */
#include "gameplay/BestScore.h"

#include <algorithm>

#include "engine/store/SettingsStore.h"
#include "gameplay/ModeRules.h"
#include "gameplay/StoredRecords.h"

namespace game {

namespace {
const char* bestKey(GameModes mode) {
    for (const ModeRules& r : allModeRules())
        if (r.mode == mode) return r.highestKey;
    return nullptr;
}

}  // namespace

std::int32_t storedBestScore(const eng::SettingsStore* store, GameModes mode) {
    const char* key = bestKey(mode);
    return store && key ? store->getInt(key, 0) : 0;
}

std::int32_t offerBestScore(eng::SettingsStore* store, GameModes mode, std::int32_t score) {
    const char* key = bestKey(mode);
    if (!key) return 0;
    // With nothing stored to compare against, the offered score counts as the best.
    if (!store) return score;
    const std::int32_t stored = store->getInt(key, 0);
    // With 120 stored, an offer of 90 writes nothing and returns 120.
    if (score > stored) store->setInt(key, score);
    return std::max(score, stored);
}

}  // namespace game
