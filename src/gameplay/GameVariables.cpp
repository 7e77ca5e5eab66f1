/*
 * Keeps one process-wide GameVariables, built on the first call to get and filled by load from the
 * settings store. After reset the next get builds and loads a fresh one, so references taken
 * before a reset must not be kept.
 */
#include "gameplay/GameVariables.h"

#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"

namespace game {

namespace {
std::unique_ptr<GameVariables> g_state;
}

GameVariables& GameVariables::get() {
    if (!g_state) {
        g_state = std::make_unique<GameVariables>();
        g_state->load();
    }
    return *g_state;
}

void GameVariables::reset() { g_state.reset(); }

void GameVariables::setLevel(std::int32_t level) {
    constexpr std::int32_t maxLevel = std::numeric_limits<std::int32_t>::max() / kExperiencePerLevel;
    // Clamping keeps the product within 32 bits: 2147483647 / 500 is 4294967, and 4294967 * 500 is
    // 2147483500, which still fits.
    if (level > maxLevel) level = maxLevel;
    if (level < -maxLevel) level = -maxLevel;
    Experience = level * kExperiencePerLevel;
}

void GameVariables::load() {
    eng::Engine* engine = eng::Engine::currentOrNull();
    const eng::SettingsStore* store = engine ? engine->store() : nullptr;
    // Without an engine or a store each stored number starts at 0, so the state can be used before
    // either exists.
    auto readInt = [&](const char* key) { return store ? store->getInt(key, 0) : 0; };
    Experience = readInt(Tags::experience);
    splatterQuadSpawnDistance = 55.0f;
    ArcadeModeHighestScore = readInt(Tags::highestArcadeScore);
    ClassicModeHighestScore = readInt(Tags::highestClassicScore);
    RelaxModeHighestScore = readInt(Tags::highestRelaxScore);
    soundVolume = 0.8f;
    mutedVolume = readInt(keys::mutedAudio);
    dojoBGNum = readInt(keys::backgroundIndex);
    screenFaderPrefab = engine ? engine->world().findTemplate(kFaderTemplate) : nullptr;
}

}  // namespace game
