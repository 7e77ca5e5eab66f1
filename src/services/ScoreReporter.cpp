#include "services/ScoreReporter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/StoredRecords.h"
#include "services/GameServices.h"

namespace game {

void ScoreReporter::onCreate() {
    if (Instance && Instance.get() != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(object());
}

void ScoreReporter::onEnable() {
    GameServices::addSignedInListener(this, [this] { OnUserAuthenticated(); });
}

void ScoreReporter::onDisable() { GameServices::removeSignedInListener(this); }

void ScoreReporter::OnUserAuthenticated() {
    if (disable) return;
    const std::pair<const std::string*, const char*> boards[] = {
        {&leaderboardName1, keys::highestClassic}, {&leaderboardName2, keys::highestArcade}, {&leaderboardName3, keys::highestRelax}};
    for (const auto& [board, key] : boards) {
        const std::string storedKey = key;
        GameServices::LoadPlayerScore(*board, [storedKey](const std::string&, std::optional<long long> score) {
            if (!score) return;
            eng::Engine* e = eng::Engine::currentOrNull();
            eng::SettingsStore* store = e ? e->store() : nullptr;
            if (!store) return;
            const auto value = static_cast<std::int32_t>(*score);
            if (store->getInt(storedKey, 0) < value) {
                eng::log(std::to_string(value));
                store->setInt(storedKey, value);
            }
        });
    }
}

}  // namespace game
