#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"

namespace test {

/// A whole engine with null back ends, an in-memory store (or the one given) and a manual clock.
struct Harness {
    std::unique_ptr<eng::SettingsStore> store;
    eng::Engine engine;

    Harness() : Harness(eng::SettingsStore::inMemory()) {}
    explicit Harness(std::unique_ptr<eng::SettingsStore> s) : store(std::move(s)) {
        engine.setStore(store.get());
        game::session(engine);
        eng::Log::instance().setStderr(false);
        eng::Log::instance().startCapture();
    }
    ~Harness() {
        eng::Log::instance().stopCapture();
        eng::Log::instance().setStderr(true);
    }

    eng::World& world() { return engine.world(); }
    /// Runs n frames of dt real seconds each.
    void tick(int n = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            engine.input().beginFrame();
            engine.frame(dt);
        }
    }
    /// Runs frames until `seconds` of real time have passed.
    void run(double seconds, double dt = 1.0 / 60.0) {
        const double end = engine.time().realtimeSinceStartup() + seconds - 1e-9;
        while (engine.time().realtimeSinceStartup() < end) tick(1, dt);
    }
    const std::vector<std::string>& logLines() const { return eng::Log::instance().captured(); }
};

/// Puts a round at `score` points the way play does, through cuts.
inline void setScore(game::Round& round, int score) {
    round.zeroScore();
    if (score != 0) round.cutFruit(score);
}
/// The same number of misses, one at a time.
inline void miss(game::Round& round, int times) {
    for (int i = 0; i < times; ++i) round.miss();
}

/// The round of the running engine's scene, once it is live.
inline game::Round* liveRound() { return game::Round::in(eng::Engine::current().world()); }

}  // namespace test
