#include "engine/core/Engine.h"

#include <cassert>

namespace eng {

namespace {
Engine* g_current = nullptr;
}

void Engine::seedRandom(std::uint64_t seed) {
    random_.setSeed(seed);
    looks_.setSeed(Random::derived(seed, Random::kLooks));
    sounds_.setSeed(Random::derived(seed, Random::kSounds));
}

Engine::Engine() : world_(std::make_unique<World>(*this)) {
    assert(!g_current && "one engine at a time");
    g_current = this;
}

Engine::~Engine() {
    world_.reset();  // objects first: their hooks may still use the scheduler and the modules
    drawLists2D_.clear();
    modules_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current);
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

std::int64_t Engine::counter(const std::string& event) const {
    auto it = counters_.find(event);
    return it == counters_.end() ? 0 : it->second;
}

// The order of one frame; see Engine.h. Tests in tests/engine pin it.
void Engine::frame(double realSeconds) {
    time_.advance(realSeconds);

    const int steps = stepper_.advance(time_.deltaTime());
    for (int i = 0; i < steps; ++i) {
        time_.setInFixedStep(true);
        world_->runFixedUpdates();
        for (auto& m : modules_) m->physicsStep(Time::kFixedDeltaTime);
        time_.setInFixedStep(false);
    }

    world_->runPendingStarts();
    world_->runUpdates();
    scheduler_.runDueCalls();
    world_->runTimedDestroys();
    scheduler_.resumeRoutines();
    for (auto& m : modules_) m->lateUpdate();
    for (auto& m : modules_) m->render();
    scheduler_.resumeEndOfFrame();
    world_->endOfFrame();
    if (storeCommit_) storeCommit_->flush();  // one commit for all of this frame's settings writes
}

}  // namespace eng
