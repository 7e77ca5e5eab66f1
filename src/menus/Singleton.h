#pragma once
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {

/// A component with one instance for the whole run, created on first use and kept across
/// scene loads. Once any singleton has been destroyed (the app is quitting), Instance() gives null.
template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance();
    /// A new run (tests): forget the instance and the quitting flag.
    static void forgetForNewRun() {
        _instance.reset();
        applicationIsQuitting() = false;
    }

protected:
    void onDestroy() override { applicationIsQuitting() = true; }

private:
    static inline eng::Ref<T> _instance;
    static inline std::mutex _lock;
    static bool& applicationIsQuitting() {
        static bool quitting = false;
        return quitting;
    }
};

template <class T>
T* Singleton<T>::Instance() {
    if (applicationIsQuitting()) return nullptr;
    std::lock_guard<std::mutex> guard(_lock);
    eng::Engine* engine = eng::Engine::currentOrNull();
    if (!engine) return nullptr;
    eng::World& world = engine->world();
    if (!_instance) {
        _instance = world.findObjectOfType<T>();
        if (world.findObjectsOfType<T>().size() >= 2) return _instance.get();
    }
    if (!_instance) {
        eng::SceneObject& o = world.create(std::string("(singleton) ") + T::kTypeName);
        world.dontDestroyOnLoad(o);
        _instance = &o.add<T>();
    }
    return _instance.get();
}

}  // namespace game
