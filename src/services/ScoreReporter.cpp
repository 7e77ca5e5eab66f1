/*
 * On sign-in, asks for the player's score on three leaderboards and raises the locally stored best
 * where the board's is higher. The answers arrive through callbacks, and the session holds the one
 * reporter that stays.
 */
#include "services/ScoreReporter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/BestScore.h"
#include "gameplay/GameServices.h"
#include "gameplay/Session.h"

namespace game {

void ScoreReporter::onCreate() {
    // A reference to the session's own slot, so the assignment below is what later copies find.
    eng::Ref<ScoreReporter>& kept = session(engine()).scoreReporter;
    if (kept && kept.get() != this) {
        world().destroy(object());
        return;
    }
    kept = this;
    world().dontDestroyOnLoad(object());
}

void ScoreReporter::onEnable() {
    session(engine()).addSignedInListener(this, [this] { OnUserAuthenticated(); });
}

// The listener captures this, so it must not outlast the component; the same pointer is its key.
void ScoreReporter::onDisable() { session(engine()).removeSignedInListener(this); }

void ScoreReporter::OnUserAuthenticated() {
    if (disable) return;
    struct Board {
        const std::string* name;
        GameModes mode;
    };
    const Board boards[] = {{&leaderboardName1, GameModes::Classic},
                            {&leaderboardName2, GameModes::Arcade},
                            {&leaderboardName3, GameModes::Relax}};
    for (const Board& b : boards) {
        const GameModes mode = b.mode;
        // Captures the mode alone, by value, because the answer may come after this loop or even
        // this component has gone. For the same reason the engine and its store are looked up on
        // arrival.
        session(engine()).gameServices().loadPlayerScore(*b.name, [mode](const std::string&,
                                                                         std::optional<long long> score) {
            if (!score) return;
            eng::Engine* e = eng::Engine::currentOrNull();
            eng::SettingsStore* store = e ? e->store() : nullptr;
            if (!store) return;
            const auto value = static_cast<std::int32_t>(*score);
            // Strictly lower: with 120 stored, a score of 150 is offered, while 120 or 90 changes
            // nothing.
            if (storedBestScore(store, mode) < value) {
                eng::logDebug(std::to_string(value));
                offerBestScore(store, mode, value);  // the in-memory best follows the store
            }
        });
    }
}

}  // namespace game
