/*
 * Reads and raises a mode's best score, held both in the settings store and in GameVariables. The
 * store key comes from the mode rules table, and a mode without a key there yields 0.
 */
#include "gameplay/BestScore.h"

#include <algorithm>

#include "engine/store/SettingsStore.h"
#include "gameplay/GameVariables.h"
#include "gameplay/ModeRules.h"
#include "gameplay/StoredRecords.h"

namespace game {

namespace {
const char* bestKey(GameModes mode) {
    for (const ModeRules& r : allModeRules())
        if (r.mode == mode) return r.highestKey;
    return nullptr;
}

std::int32_t* inMemoryBest(GameModes mode) {
    GameVariables& g = gv();
    switch (mode) {
        case GameModes::Classic: return &g.ClassicModeHighestScore;
        case GameModes::Arcade: return &g.ArcadeModeHighestScore;
        case GameModes::Relax: return &g.RelaxModeHighestScore;
    }
    return nullptr;
}
}  // namespace

std::int32_t storedBestScore(const eng::SettingsStore* store, GameModes mode) {
    const char* key = bestKey(mode);
    return store && key ? store->getInt(key, 0) : 0;
}

std::int32_t offerBestScore(eng::SettingsStore* store, GameModes mode, std::int32_t score) {
    const char* key = bestKey(mode);
    std::int32_t* memory = inMemoryBest(mode);
    if (!key || !memory) return 0;
    // The highest of memory, store and offer wins. With 40 in memory, 70 stored and 55 offered,
    // nothing is written to the store, and memory and result both become 70. Without a store,
    // memory alone decides.
    std::int32_t best = std::max(*memory, score);
    if (store) {
        const std::int32_t stored = store->getInt(key, 0);
        if (score > stored) store->setInt(key, score);
        best = std::max(best, stored);
    }
    *memory = best;
    return best;
}

}  // namespace game
