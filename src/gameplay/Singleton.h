#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "gameplay/Session.h"

namespace game {

/// A component with one instance for the whole run, created on first use and kept across
/// scene loads. Once it has been destroyed (the app is quitting), Instance() gives null.
template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance();

protected:
    void onDestroy() override { session(engine()).faderGone = true; }
};

template <class T>
T* Singleton<T>::Instance() {
    eng::Engine* engine = eng::Engine::currentOrNull();
    if (!engine) return nullptr;
    Session& run = session(*engine);
    if (run.faderGone) return nullptr;
    eng::World& world = engine->world();
    if (!run.fader) {
        run.fader = world.findObjectOfType<T>();
        if (world.findObjectsOfType<T>().size() >= 2) return static_cast<T*>(run.fader.get());
    }
    if (!run.fader) {
        eng::SceneObject& o = world.create(std::string("(singleton) ") + T::kTypeName);
        world.dontDestroyOnLoad(o);
        run.fader = &o.add<T>();
    }
    return static_cast<T*>(run.fader.get());
}

}  // namespace game
