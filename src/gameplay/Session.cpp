#include "gameplay/Session.h"

#include <memory>

#include "engine/core/Engine.h"

namespace game {

Session& session(eng::Engine& engine) {
    if (Session* s = engine.module<Session>()) return *s;
    return engine.addModule(std::make_unique<Session>());
}

Session& session() { return session(eng::Engine::current()); }

}  // namespace game
