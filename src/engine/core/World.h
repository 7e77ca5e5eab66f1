#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

class Engine;
class Camera;
class Collider;
namespace detail {
struct WorldAccess;
}

/// Builds an object tree (with its configured components) and returns its root.
using Recipe = std::function<SceneObject&(World&)>;

/// A named object template; copying it runs its recipe.
struct Template {
    std::string name;
    Recipe recipe;
    /// Destroyed copies are kept and handed out again by instantiate, instead of running the
    /// recipe: for what is copied many times a second (the leftovers of a cut). A kept copy gets its
    /// disabled and destroyed hooks as any destroyed object, then the poses, active flags, layers and
    /// component switches its recipe gave it, and each component's onRecycle; handed out, it is
    /// created, enabled and started again. A copy whose tree changed (an object left it, was
    /// destroyed on its own or gained or lost a component) is freed instead. Kept copies belong to
    /// no scene and outlive scene loads. Nothing may hold a Ref to a kept copy past its destroy: the
    /// copy keeps its identity. Replace a recycled template only before its first copy.
    bool recycle = false;
};

/// Builds the objects of one scene.
using SceneBuilder = std::function<void(World&)>;

/// The objects of the running scene (and those kept across loads), the template table and the
/// scene table.
class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    /// A new, empty, active object. Inside a recipe or scene builder it joins the scene when the
    /// build is done; otherwise at once.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);

    /// Registers (or replaces) a template; the reference stays valid while the world lives.
    Template& registerTemplate(std::string name, Recipe recipe);
    /// Null when no template has that name.
    const Template* findTemplate(std::string_view name) const;
    /// Copies a template at a world pose (under parent, if given, keeping that world pose).
    SceneObject& instantiate(const Template& t, glm::vec3 position, glm::quat rotation, SceneObject* parent = nullptr);
    /// Copies a template at the pose its recipe gives it, at the top level.
    SceneObject& instantiate(const Template& t);

    /// Destroys the object and its children at the end of this frame, or after delay seconds of
    /// game time.
    void destroy(SceneObject& object, float delay = 0.0f);
    /// Keeps the object's root across scene loads.
    void dontDestroyOnLoad(SceneObject& object);

    /// First object active in the scene with this tag, in creation order; null if none.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// The same appended to `out`, so a caller that asks every frame reuses its buffer.
    void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    /// First object active in the scene with this name.
    SceneObject* find(std::string_view name) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (o->inScene() && (includeInactive || o->activeInHierarchy()))
                if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        findObjectsOfType(out, includeInactive);
        return out;
    }
    /// The same into `out` (cleared first), so a caller that asks every frame reuses its buffer.
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (auto& o : objects_)
            if (o->inScene() && (includeInactive || o->activeInHierarchy())) o->appendAll(out);
    }
    /// Every object in the scene, in creation order.
    std::vector<SceneObject*> objects() const;
    std::size_t objectCount() const { return objects_.size(); }
    /// Copies of recycled templates put away for reuse.
    std::size_t keptCopies() const;
    /// Copies of a recycled template, in use or kept.
    std::size_t copiesOf(const Template& t) const;
    /// Builds copies of a recycled template, to be kept, until it has `count`: so that a round
    /// never builds one. Done at the end of the scene load that asks (or at once outside one);
    /// their hooks run only when they are handed out.
    void prepareCopies(const Template& t, std::size_t count);

    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    bool hasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    /// Loads a scene at the end of this frame (the last request of a frame wins).
    void loadScene(int buildIndex);
    /// Loads a scene now; for start-up and tests, never from inside a frame.
    void loadSceneNow(int buildIndex);
    /// Called as each scene load begins, before its objects are built: the host's say in what a
    /// scene starts from (the runner seeds the random streams of a round here).
    void setSceneLoadHook(std::function<void(int buildIndex)> hook) { sceneLoadHook_ = std::move(hook); }
    int currentScene() const { return currentScene_; }
    const std::string& currentSceneName() const { return currentSceneName_; }
    int sceneLoads() const { return sceneLoads_; }
    bool loadPending() const { return pendingScene_ >= 0; }

    /// Where Camera::main keeps the camera it found last. A destroyed camera reads as gone, and a
    /// scene load clears it.
    Ref<Camera>& mainCameraCache() { return mainCamera_; }

private:
    // The frame's steps and the notifications of objects and components: the engine's own, so
    // game code cannot run a step out of order.
    friend class Engine;
    friend class SceneObject;
    friend class Component;
    friend struct detail::WorldAccess;

    /// Calls onTriggerEnter on the active components of target (physics delivers contacts so).
    void sendTriggerEnter(SceneObject& target, Collider& other);

    // The frame's steps, called by Engine in its documented order.
    void runFixedUpdates();
    void runPendingStarts();
    void runUpdates();
    void runTimedDestroys();
    void endOfFrame();

    // Used by SceneObject and Component.
    void activated(SceneObject& object);
    void deactivated(SceneObject& object);
    void attached(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void removeComponentLater(Component& c);
    void setParentOf(SceneObject& child, SceneObject* parent);

    SceneObject& buildCopy(const Template& t);
    void placeCopy(SceneObject& root, SceneObject* parent);
    void birth(SceneObject& root);
    void markDestroy(SceneObject& o);
    void flushDestroys();
    void destroyNow(SceneObject& root);
    void runDestroyHooks(SceneObject& o);
    void freeTree(SceneObject& root);
    void compactLive();
    void recordCopy(const Template& t, SceneObject& root);
    SceneObject* takeKeptCopy(const Template& t);
    bool intact(const CopyRecord& r) const;
    void keep(CopyRecord& r);
    void dropCopy(CopyRecord& r);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::map<std::string, Template, std::less<>> templates_;
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, SceneEntry> scenes_;
    int currentScene_ = -1;
    std::string currentSceneName_;
    int pendingScene_ = -1;
    int sceneLoads_ = 0;
    std::function<void(int)> sceneLoadHook_;
    int building_ = 0;
    std::vector<SceneObject*> builtRoots_;
    Ref<Camera> mainCamera_;

    std::vector<Component*> live_;
    bool liveDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    struct TimedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Ref<Component>> pendingRemovals_;

    std::vector<std::unique_ptr<CopyRecord>> copies_;  ///< every live copy of a recycled template
    std::unordered_map<const Template*, std::vector<CopyRecord*>> kept_;
    std::unordered_map<const Template*, std::size_t> copyCounts_;
    /// The objects of kept copies, out of objects_ so that finders never walk them.
    std::vector<std::unique_ptr<SceneObject>> keptObjects_;
    bool keptToMove_ = false;  ///< objects of newly kept copies still wait in objects_
    void moveKeptOut();
    std::vector<std::pair<const Template*, std::size_t>> prepareRequests_;
    bool keepCopies_ = true;  ///< off while the world goes: everything goes then
    void prepareRequested();

    // Scratch storage of the frame's steps, kept so that a steady frame takes nothing from the heap.
    std::vector<Ref<SceneObject>> refStack_;
    std::vector<SceneObject*> walkStack_;
    std::vector<SceneObject*> hookStack_;
    std::vector<Ref<SceneObject>> dueScratch_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<Ref<Component>> removalBatch_;
    std::vector<Ref<SceneObject>> destroyBatch_;
    std::vector<std::unique_ptr<SceneObject>> freedSpare_;
};

}  // namespace eng
