#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "gameplay/GameController.h"
#include "gameplay/Session.h"
#include "platform/LocalGameServices.h"
#include "scenes/SceneTable.h"
#include "support/Harness.h"
#include "support/ShippedSetup.h"

namespace test {

/// The game's own scenes and templates (as `scenes::registerAll` builds them) on null back ends,
/// driven frame by frame with pointer and key events at window pixels of the 1280x720 view, and
/// optionally by the built-in player: what a headless run of the binary does, in process.
struct ShippedGame {
    Harness h;
    std::unique_ptr<app::Autoplay> bot;
    double dt = 1.0 / 60.0;

    /// `store`: the settings store to play on (default: one in memory).
    explicit ShippedGame(int scene, std::uint64_t seed = 7, std::unique_ptr<eng::SettingsStore> store = nullptr)
        : h(store ? std::move(store) : eng::SettingsStore::inMemory()) {
        h.engine.seedRandom(seed);
        h.engine.screen().width = 1280;
        h.engine.screen().height = 720;
        game::session(h.engine).installGameServices(std::make_unique<game::LocalGameServices>());
        loadShippedScene(h, scene);
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    eng::Engine& engine() { return h.engine; }
    eng::World& world() { return h.world(); }
    eng::SettingsStore& store() { return *h.store; }
    double now() { return h.engine.time().realtimeSinceStartup(); }
    void autoplay(float skill, std::uint64_t seed = 7) { bot = std::make_unique<app::Autoplay>(skill, seed); }

    /// One frame: events queued for it, then the built-in player, then the engine.
    void frame() {
        eng::Input& in = h.engine.input();
        in.beginFrame();
        for (const auto& k : held_) in.keyUp(k);
        held_.clear();
        const double at = now() + dt;
        if (auto it = events_.find(frame_); it != events_.end()) {
            for (auto& e : it->second) e(in, at);
            events_.erase(it);
        }
        ++frame_;
        if (bot) bot->feed(h.engine, at);
        h.engine.frame(dt);
    }
    /// Frames until `seconds` of real time have passed.
    void run(double seconds) {
        const double end = now() + seconds - 1e-9;
        while (now() < end) frame();
    }
    /// Runs until `done` holds (checked after each frame) or `limit` real seconds pass; true if it held.
    bool runUntil(const std::function<bool()>& done, double limit) {
        const double end = now() + limit;
        while (now() < end) {
            frame();
            if (done()) return true;
        }
        return false;
    }

    /// The round has started: past the info pop-up and the countdown to "GO!".
    static bool roundStarted() {
        const auto* round = test::liveRound();
        return round && round->started();
    }

    /// A key press in the next frame.
    void key(const std::string& name) {
        later(0, [this, name](eng::Input& in, double) {
            in.keyDown(name);
            held_.push_back(name);
        });
    }
    /// A press and release at a window pixel: down in the next frame, up in the one after.
    void click(glm::vec2 at) { swipe(at, at, 0); }
    /// Down at `from` in the next frame, `moves` frames of moves to `to`, then up.
    void swipe(glm::vec2 from, glm::vec2 to, int moves) {
        later(0, [from](eng::Input& in, double t) { in.pointerDown(from, t); });
        for (int i = 1; i <= moves; ++i) {
            const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
            later(i, [p](eng::Input& in, double t) { in.pointerMove(p, t); });
        }
        later(moves + 1, [to](eng::Input& in, double t) { in.pointerUp(to, t); });
    }
    /// The centre of the active button of this name (under a parent of that name, if given).
    std::optional<glm::vec2> buttonAt(const std::string& name, const std::string& parent = "") {
        for (eng::Button* b : world().findObjectsOfType<eng::Button>()) {
            if (b->object().name != name) continue;
            if (!parent.empty() && (!b->object().parent() || b->object().parent()->name != parent)) continue;
            if (b->object().get<eng::RectTransform>()) return windowCentreOf(b->object());
        }
        return std::nullopt;
    }
    /// Clicks that button as a player would; false if there is none on screen.
    bool clickButton(const std::string& name, const std::string& parent = "") {
        const auto at = buttonAt(name, parent);
        if (at) click(*at);
        return at.has_value();
    }

private:
    using Event = std::function<void(eng::Input&, double)>;
    /// An event `frames` frames after the next one.
    void later(long frames, Event e) { events_[frame_ + frames].push_back(std::move(e)); }
    long frame_ = 0;
    std::map<long, std::vector<Event>> events_;
    std::vector<std::string> held_;
};

}  // namespace test
