#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameCommitter.h"
#include "engine/core/Module.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace eng {

class SettingsStore;
class DrawList2DSource;

/// Size of the drawable area in pixels, and what the platform was asked to do with the device.
struct Screen {
    int width = 1280;
    int height = 720;
    int sleepTimeout = -1;    ///< seconds; -1 the system setting, 0 never
    bool hasFocus = true;     ///< false while the window has lost input focus (the player switched away)
    bool fullscreen = false;  ///< the window fills the display; the game may set it and a window follows
};

/// Owns the world, time, scheduler, random source, input and back-end modules, and runs one frame
/// at a time. There is one engine at a time. Components reach it through Component::engine(),
/// modules are handed it when added, routines through their promise; Engine::current() is for the
/// game's static access points only.
///
/// One frame, in this order:
///   1. (the caller has fed this frame's input)
///   2. advance time by the frame's real seconds (capped at 0.333 s, scaled by the time scale)
///   3. physics steps due, each of 0.02 s game time: every-physics-step hooks, then each module's
///      physicsStep (Bullet steps and delivers trigger-enter events)
///   4. before-first-frame hooks of components that became active since
///   5. every-frame hooks
///   6. delayed calls due, then timed destroys due
///   7. timed routines due (game or real seconds, next frame, other routines)
///   8. modules' lateUpdate, then render
///   9. end-of-frame routines
///  10. deferred destroys and removals (in the order written at World::flushDestroys), then a
///      requested scene load
///  11. the settings store commits this frame's writes (one transaction)
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, for static access points that have no object to ask (Camera::main(),
    /// PhysicsWorld::current(), the game's static helpers). Anything with a component, a module,
    /// a world or a routine at hand goes through that instead.
    static Engine& current();
    static Engine* currentOrNull();

    World& world() { return *world_; }
    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    /// The gameplay stream: what is thrown, where, how it moves and spins. Only what every run of
    /// the same round does alike may draw from it.
    Random& random() { return random_; }
    /// Streams for looks (particles, splatters, shakes, trails) and for sounds (which clip, its
    /// pitch): drawn from or not as settings say, they never shift the gameplay stream.
    Random& looks() { return looks_; }
    Random& sounds() { return sounds_; }
    /// Seeds the gameplay stream with `seed` and the others from it.
    void seedRandom(std::uint64_t seed);
    /// Drops the fixed steps' carried remainder: what follows starts on a step boundary, whatever
    /// frames came before (a round's first physics step falls the same in its replay).
    void restartFixedSteps() { stepper_.reset(); }
    /// Sets the clocks (game and real seconds, frames) before a replayed round's scene loads, to
    /// the values its recording began at: timed waits compare against them.
    void setClocks(double gameSeconds, double realSeconds, std::uint64_t frames) {
        time_.time_ = gameSeconds;
        time_.real_ = realSeconds;
        time_.frame_ = frames;
    }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    /// The settings store; null until the app (or a test) sets one.
    SettingsStore* store() const { return store_; }
    /// Defined with the store (engine/store), where a SettingsStore is known to be the
    /// FrameCommitter the frame ends with.
    void setStore(SettingsStore* s);

    template <class M>
    M* module() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }
    /// Takes the module and calls its attached hook; modules live as long as the engine.
    template <class M>
    M& addModule(std::unique_ptr<M> m) {
        M& ref = *m;
        modules_.push_back(std::move(m));
        static_cast<Module&>(ref).attached(*this);
        return ref;
    }
    const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }

    /// A module that draws 2D quads over the scene registers here when attached; the renderer
    /// draws the lists in the order they were added. The source must live as long as the engine.
    void addDrawList2D(const DrawList2DSource& source) { drawLists2D_.push_back(&source); }
    const std::vector<const DrawList2DSource*>& drawLists2D() const { return drawLists2D_; }

    /// Runs one frame that lasted realSeconds.
    void frame(double realSeconds);

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    /// Event counts for the report (thrown, cut, sceneLoads, ...).
    void count(const std::string& event, std::int64_t n = 1) { counters_[event] += n; }
    std::int64_t counter(const std::string& event) const;
    const std::map<std::string, std::int64_t>& counters() const { return counters_; }

private:
    Time time_;
    FixedStepper stepper_{Time::kFixedDeltaTime};
    Scheduler scheduler_{time_};
    Random random_;
    Random looks_{Random::derived(1, Random::kLooks)};
    Random sounds_{Random::derived(1, Random::kSounds)};
    Input input_;
    Screen screen_;
    SettingsStore* store_ = nullptr;
    FrameCommitter* storeCommit_ = nullptr;  // store_, seen as what the frame ends with
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<const DrawList2DSource*> drawLists2D_;
    std::unique_ptr<World> world_;
    std::map<std::string, std::int64_t> counters_;
    bool quit_ = false;
};

}  // namespace eng
