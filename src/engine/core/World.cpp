#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    // A clean quit: every object gets its disabled and destroyed hooks, roots in creation order.
    std::vector<Ref<SceneObject>> roots;
    for (auto& o : objects_)
        if (!o->parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) destroyNow(*r);
    objects_.clear();
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) setParentOf(o, parent);
    if (building_ > 0) {
        if (!parent) builtRoots_.push_back(&o);
    } else if (!parent || parent->born_) {
        o.born_ = true;  // empty, so there is nothing to call yet
    }
    return o;
}

void World::registerTemplate(std::string name, Recipe recipe) {
    std::string key = name;
    templates_[key] = Template{std::move(name), std::move(recipe)};
}

const Template* World::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

SceneObject& World::buildCopy(const Template& t) {
    ++building_;
    const std::size_t mark = builtRoots_.size();
    SceneObject& root = t.recipe(*this);
    --building_;
    // Objects the recipe made are this copy's; forget them as separate roots.
    builtRoots_.resize(mark);
    return root;
}

void World::placeCopy(SceneObject& root, SceneObject* parent) {
    if (parent) root.setParent(parent, true);
    if (building_ > 0) {
        if (!parent) builtRoots_.push_back(&root);
    } else {
        birth(root);
    }
}

SceneObject& World::instantiate(const Template& t, glm::vec3 position, glm::quat rotation, SceneObject* parent) {
    SceneObject& root = buildCopy(t);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    placeCopy(root, parent);
    return root;
}

SceneObject& World::instantiate(const Template& t) {
    SceneObject& root = buildCopy(t);
    placeCopy(root, nullptr);
    return root;
}

void World::birth(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->born_ = true;
        for (auto* c : o->children_) stack.push_back(c);
    }
    if (root.activeInHierarchy()) activated(root);
}

// ---- activation ----

void World::activated(SceneObject& o) {
    if (!o.activeSelf_ || o.destroyPending_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.removed_) continue;
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
            if (!o.activeInHierarchy()) return;  // the hook deactivated its own object
        }
        if (c.enabled_ && !c.live_) enableComponent(c);
        if (!o.activeInHierarchy()) return;
    }
    const std::vector<SceneObject*> kids = o.children_;
    std::vector<Ref<SceneObject>> refs(kids.begin(), kids.end());
    for (auto& k : refs)
        if (k && k->parent_ == &o && o.activeInHierarchy()) activated(*k);
}

void World::deactivated(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        engine_.scheduler().stopAll(c);
        if (c.live_) disableComponent(c);
    }
    const std::vector<SceneObject*> kids = o.children_;
    std::vector<Ref<SceneObject>> refs(kids.begin(), kids.end());
    for (auto& k : refs)
        if (k && k->activeSelf_) deactivated(*k);
}

void World::attached(Component& c) {
    SceneObject& o = c.object();
    if (!o.inScene() || !o.activeInHierarchy()) return;
    c.created_ = true;
    c.onCreate();
    if (c.enabled_ && !c.live_ && o.activeInHierarchy() && !c.removed_) enableComponent(c);
}

void World::enableComponent(Component& c) {
    c.live_ = true;
    c.liveSlot_ = live_.size();
    live_.push_back(&c);
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.onEnable();
}

void World::disableComponent(Component& c) {
    c.live_ = false;
    if (c.liveSlot_ < live_.size() && live_[c.liveSlot_] == &c) {
        live_[c.liveSlot_] = nullptr;
        liveDirty_ = true;
    }
    c.onDisable();
}

void World::removeComponentLater(Component& c) {
    if (c.removed_) return;
    c.removed_ = true;
    pendingRemovals_.emplace_back(&c);
}

void World::setParentOf(SceneObject& child, SceneObject* parent) {
    if (child.parent_) {
        auto& sib = child.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &child), sib.end());
    }
    const bool wasActive = child.born_ && child.activeInHierarchy();
    child.parent_ = parent;
    if (parent) parent->children_.push_back(&child);
    if (!child.born_) return;
    const bool isActive = child.activeInHierarchy();
    if (wasActive && !isActive) deactivated(child);
    if (!wasActive && isActive) activated(child);
}

// ---- the frame's steps ----

void World::runFixedUpdates() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->live_ && c->started_) c->onFixedUpdate();
    }
}

void World::runPendingStarts() {
    // onStart may enable more components; they start in this same pass.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_) continue;
            if (!c->live_) continue;  // starts when it is next enabled
            c->started_ = true;
            c->onStart();
        }
    }
}

void World::runUpdates() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->live_ && c->started_) c->onUpdate();
    }
}

void World::sendTriggerEnter(SceneObject& target, Collider& other) {
    if (!target.inScene()) return;
    const std::size_t n = target.components_.size();
    for (std::size_t i = 0; i < n && i < target.components_.size(); ++i) {
        Component& c = *target.components_[i];
        if (c.live_) c.onTriggerEnter(other);
    }
}

void World::runTimedDestroys() {
    const double now = engine_.time().time();
    std::vector<Ref<SceneObject>> due;
    for (auto& t : timedDestroys_)
        if (t.due <= now) due.push_back(t.object);
    timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                        [&](const TimedDestroy& t) { return t.due <= now || !t.object; }),
                         timedDestroys_.end());
    for (auto& r : due)
        if (r) markDestroy(*r);
}

void World::destroy(SceneObject& object, float delay) {
    if (delay > 0.0f) {
        timedDestroys_.push_back(TimedDestroy{Ref<SceneObject>(object), engine_.time().time() + delay});
        return;
    }
    markDestroy(object);
}

void World::markDestroy(SceneObject& o) {
    if (o.destroyPending_) return;
    pendingDestroy_.emplace_back(&o);
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        x->destroyPending_ = true;
        for (auto* c : x->children_) stack.push_back(c);
    }
}

void World::dontDestroyOnLoad(SceneObject& object) { object.root().persistent_ = true; }

void World::runDestroyHooks(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        engine_.scheduler().forget(c);
        if (c.live_) disableComponent(c);
        if (c.created_) {
            c.created_ = false;
            c.onDestroy();
        }
        engine_.scheduler().forget(c);
    }
    const std::vector<SceneObject*> kids = o.children_;
    for (auto* k : kids) runDestroyHooks(*k);
}

void World::destroyNow(SceneObject& root) {
    Ref<SceneObject> keep(root);
    root.destroyPending_ = true;
    runDestroyHooks(root);
    if (!keep) return;
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        root.parent_ = nullptr;
    }
    freeTree(root);
}

void World::freeTree(SceneObject& root) {
    std::vector<const SceneObject*> doomed;
    std::vector<const SceneObject*> stack{&root};
    while (!stack.empty()) {
        const SceneObject* x = stack.back();
        stack.pop_back();
        doomed.push_back(x);
        for (auto* c : x->children_) stack.push_back(c);
    }
    std::sort(doomed.begin(), doomed.end());
    auto isDoomed = [&](const std::unique_ptr<SceneObject>& p) {
        return std::binary_search(doomed.begin(), doomed.end(), static_cast<const SceneObject*>(p.get()));
    };
    // Move them out first so destructors never see a half-erased vector.
    std::vector<std::unique_ptr<SceneObject>> freed;
    auto mid = std::stable_partition(objects_.begin(), objects_.end(),
                                     [&](const std::unique_ptr<SceneObject>& p) { return !isDoomed(p); });
    for (auto it = mid; it != objects_.end(); ++it) freed.push_back(std::move(*it));
    objects_.erase(mid, objects_.end());
    for (auto& f : freed) f->children_.clear();
    freed.clear();
}

// The destroy order, at the end of the frame (and for a scene load, before the next scene is built):
//   1. components removed on their own: each disabled hook (if active), then its destroyed hook
//      (if it was created), then its delayed calls and routines are dropped and it is freed;
//   2. objects, in the order destroy was asked for: every component of the object in the order
//      they were added, each disabled then destroyed, then the children depth first in child
//      order; the whole tree is freed only after all its hooks ran, so a hook still sees its
//      parent and children;
//   3. whatever those hooks destroyed in turn, in another round of 1 and 2 (at most 64 rounds).
// A scene load destroys every root not kept across loads the same way, in creation order, then
// tells the modules (sceneUnloaded) and builds the new scene.
void World::flushDestroys() {
    for (int guard = 0; guard < 64 && (!pendingDestroy_.empty() || !pendingRemovals_.empty()); ++guard) {
        std::vector<Ref<Component>> removals;
        removals.swap(pendingRemovals_);
        for (auto& r : removals) {
            Component* c = r.get();
            if (!c) continue;
            engine_.scheduler().forget(*c);
            if (c->live_) disableComponent(*c);
            if (c->created_) {
                c->created_ = false;
                c->onDestroy();
            }
            engine_.scheduler().forget(*c);
            auto& list = c->object().components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<Ref<SceneObject>> batch;
        batch.swap(pendingDestroy_);
        for (auto& r : batch)
            if (r) destroyNow(*r);
    }
}

void World::compactLive() {
    if (!liveDirty_) return;
    std::size_t w = 0;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i]) continue;
        live_[i]->liveSlot_ = w;
        live_[w++] = live_[i];
    }
    live_.resize(w);
    liveDirty_ = false;
}

void World::endOfFrame() {
    flushDestroys();
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(index);
    }
    compactLive();
}

// ---- scenes ----

void World::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void World::loadScene(int buildIndex) {
    if (scenes_.count(buildIndex)) pendingScene_ = buildIndex;
}

void World::loadSceneNow(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) return;
    for (auto& o : objects_)
        if (!o->parent_ && !o->persistent_) markDestroy(*o);
    flushDestroys();
    compactLive();
    for (auto& m : engine_.modules()) m->sceneUnloaded();
    currentScene_ = buildIndex;
    currentSceneName_ = it->second.name;
    ++sceneLoads_;
    engine_.count("sceneLoads");

    ++building_;
    const std::size_t mark = builtRoots_.size();
    it->second.builder(*this);
    --building_;
    std::vector<Ref<SceneObject>> roots(builtRoots_.begin() + static_cast<std::ptrdiff_t>(mark), builtRoots_.end());
    builtRoots_.resize(mark);
    // Every object of the scene joins first, then the active ones are created, in build order.
    for (auto& r : roots) {
        std::vector<SceneObject*> stack{r.get()};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->born_ = true;
            for (auto* c : o->children_) stack.push_back(c);
        }
    }
    for (auto& r : roots)
        if (r && !r->parent_ && r->activeInHierarchy()) activated(*r);
}

// ---- finding ----

SceneObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->inScene() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && o->inScene() && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

SceneObject* World::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name == name && o->inScene() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::objects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (o->inScene()) out.push_back(o.get());
    return out;
}

}  // namespace eng
