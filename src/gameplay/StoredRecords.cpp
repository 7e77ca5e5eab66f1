/*
 * Reads and updates the records the game keeps in the settings store. A constant table pairs the
 * fixed keys with their type and missing value, and small helpers fetch, change and write back
 * single values. The readers accept a null store and fall back to a default, while the writers
 * take a reference and so need a live store. Nothing is cached, so a call works on what the store
 * holds at that moment.
 */
#include "gameplay/StoredRecords.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/ModeRules.h"

namespace game {

namespace {
// The last column counts only for integer keys, so the text rows carry a plain 0 there.
constexpr StoredKey kKeys[] = {
    {keys::playerExperience, false, 0}, {keys::highestClassic, false, 0},  {keys::highestArcade, false, 0},
    {keys::highestRelax, false, 0},     {keys::overClassic, false, 0},     {keys::overArcade, false, 0},
    {keys::overRelax, false, 0},        {keys::reloadLevel, false, 0},     {keys::reloadLevelHome, false, 0},
    {keys::mutedAudio, false, 0},       {keys::backgroundIndex, false, 0}, {keys::themeSelect, false, kThemeSelectMissing},
    {keys::bladeSelect, false, 0},      {keys::musicTap, true, 0},         {keys::soundTap, true, 0},
    {keys::themeShopMarker, true, 0},   {keys::themeInUse, true, 0},       {keys::bladeShopMarker, true, 0},
    {keys::bladeInUse, true, 0},        {keys::soundVolume, false, 100},   {keys::musicVolume, false, 100},
    {keys::reduceMotion, false, 0},     {keys::fullscreen, false, 0},
};
}  // namespace

std::span<const StoredKey> storedKeys() { return kKeys; }

void declareMerges(eng::SettingsStore& store) {
    using Merge = eng::SettingsStore::Merge;
    // The local leaderboard keeps a best of its own, so it merges as one.
    for (const ModeRules& rules : allModeRules()) {
        store.setMerge(rules.highestKey, Merge::Max);
        store.setMerge(rules.leaderboard, Merge::Max);
    }
    for (const char* sum : {keys::playerExperience, keys::overClassic, keys::overArcade, keys::overRelax, keys::reloadLevel,
                            keys::reloadLevelHome})
        store.setMerge(sum, Merge::Add);
}

std::int32_t storedExperience(const eng::SettingsStore* store) {
    return store ? store->getInt(keys::playerExperience, 0) : 0;
}

void addExperience(eng::SettingsStore& store, std::int32_t amount) {
    // The sum is made in 64 bits and capped before it is narrowed: 2147483600 + 100 is stored as
    // 2147483647.
    const long long total = static_cast<long long>(store.getInt(keys::playerExperience, 0)) + amount;
    store.setInt(keys::playerExperience,
                 static_cast<std::int32_t>(std::min<long long>(total, std::numeric_limits<std::int32_t>::max())));
}

std::int32_t bumpCounter(eng::SettingsStore& store, const char* key) {
    std::int32_t v = store.getInt(key, 0);
    if (v < std::numeric_limits<std::int32_t>::max()) ++v;  // a counter never wraps to negative
    store.setInt(key, v);
    return v;
}

bool reduceMotion() {
    const eng::Engine* e = eng::Engine::currentOrNull();
    return e && e->store() && e->store()->getInt(keys::reduceMotion, 0) != 0;
}

// Out-of-range values are clamped before scaling: 35 gives 0.35, 250 gives 1 and -5 gives 0.
float storedVolume(const eng::SettingsStore* store, const char* key) {
    const int v = store ? store->getInt(key, 100) : 100;
    return static_cast<float>(std::clamp(v, 0, 100)) / 100.0f;
}

void initialiseSwitch(eng::SettingsStore& store, const char* key, bool& sw) {
    if (store.getString(key).empty()) store.setString(key, "true");
    // Read again after the possible write, so a key that was empty also switches `sw` on.
    const std::string v = store.getString(key);
    if (v == "true") sw = true;
    if (v == "false") sw = false;
}

}  // namespace game
